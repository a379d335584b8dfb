#pragma once

#include "journal/AcctInfoStruct.h"
#include "reconcile/BankBillSense.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class CAdoConnection;

// One row of the statement list: the opening row, a line, or the closing total.
struct BankBillListRowStruct {
    enum Kind { Opening, Line, Total };
    int kind = Line;
    int id = 0;
    QDate date;
    QString settleMode, settleId, summary, cashier, unitName;
    double debit = 0, credit = 0;
    QString direction;  // "借", "平" or "贷"
    double balance = 0; // shown on the balance side: never negative
    int checkFlag = 0, rectifyType = 0;
};

// The statement of one account as the statement window lists it ("银行对账单"): "期初余额", the lines from
// the account's start on (opening items are no part of any balance) with the running balance on the
// statement's side, and "合计". Amounts in the account's currency.
class CBankBillList {
public:
    explicit CBankBillList(CAdoConnection* connection = nullptr);

    // FROM and TO both included; an invalid end is open.
    bool Load(int acctId, const QDate& from, const QDate& to);
    const QList<BankBillListRowStruct>& Rows() const { return m_rows; }
    const AcctInfoStruct& Account() const { return m_acct; }
    CBankBillSense Sense() const { return m_sense; }
    QString ErrorText() const { return m_error; }

    // "银行对账单（余额方向在借方）" or "…贷方）".
    QString Title() const;
    // "账户名称：…  账号：…", "对应总账科目：…", "币种：…" and the range.
    QStringList Heading() const;
    static QString RangeText(const QDate& from, const QDate& to);

private:
    bool Fail(const QString& text);
    BankBillListRowStruct Shown(BankBillListRowStruct row, double balance) const;

    CAdoConnection* m_conn;
    AcctInfoStruct m_acct;
    QString m_currency;
    CBankBillSense m_sense{false};
    QDate m_from, m_to;
    QList<BankBillListRowStruct> m_rows;
    QString m_error;
};
