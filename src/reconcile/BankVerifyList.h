#pragma once

#include "journal/AcctInfoStruct.h"
#include "reconcile/BankBillSense.h"
#include "reconcile/BankVerifyRow.h"

#include <QDate>
#include <QList>
#include <QString>

class CAdoConnection;

// The two lists of the reconciliation window for one account: its bank journal in the journal's order and
// its statement lines by date then ID, over a date range (an invalid end is open) and a status (-1 all,
// 0 unreconciled, 1 reconciled). Opening items (rows before the account's start) are listed too.
class CBankVerifyList {
public:
    enum Status { All = -1, Unreconciled = 0, Reconciled = 1 };

    explicit CBankVerifyList(CAdoConnection* connection = nullptr);

    bool Load(int acctId, const QDate& from, const QDate& to, int status);
    const QList<BankVerifyRowStruct>& Journal() const { return m_journal; }
    const QList<BankVerifyRowStruct>& Statement() const { return m_statement; }
    const AcctInfoStruct& Account() const { return m_acct; }
    CBankBillSense Sense() const { return m_sense; }
    bool SettleId4() const { return m_settleId4; }
    bool Foreign() const { return m_foreign; }
    QString ErrorText() const { return m_error; }

    // "银行对账单（余额方向在借方）" or "…贷方）".
    QString StatementTitle() const;
    // "账户名称：%s  账号：%s  币种：%s".
    QString Heading() const;
    static QString StatusText(int status); // "对账状态：未对账" …
    // "选择%d条 合计 %s".
    static QString SelectionText(int count, double total);

private:
    bool Fail(const QString& text);
    QList<BankVerifyRowStruct> Read(bool statement, const QDate& from, const QDate& to, int status,
                                    const QString& order);

    CAdoConnection* m_conn;
    AcctInfoStruct m_acct;
    QString m_currency;
    CBankBillSense m_sense{false};
    bool m_settleId4 = false;
    bool m_foreign = false;
    int m_vouchNumType = 0;
    QList<BankVerifyRowStruct> m_journal;
    QList<BankVerifyRowStruct> m_statement;
    QString m_error;
};
