#pragma once

#include "reconcile/AcctBAInfo.h"
#include "reconcile/BankVerifyRow.h"

#include <QDate>
#include <QList>
#include <QString>

class CAdoConnection;

// The balance adjustment statement of one account at a cut-off date ("银行存款余额调节表"): the heading, the
// eight figures and the unreconciled items of either side, in the account's currency. Items keep the debit
// and credit they were stored with; under a credit balance side a statement credit is the bank's receipt.
struct BASheetStruct {
    int acctId = 0;
    QString accountText;  // "账户名称：%s%s    账号：%s"
    QString currencyText; // "币种：%s"
    QString cutoffText;   // "截至日期：%Y年%m月%d日"
    QDate cutoff;
    bool creditSide = false;
    BAFiguresStruct figures;
    QList<BankVerifyRowStruct> journal;   // entries not on the statement (they adjust the bank's balance)
    QList<BankVerifyRowStruct> statement; // lines not in the journal (they adjust the book balance)

    static QString Title() { return QStringLiteral("银行存款余额调节表"); }
    // "补企业已列的银行未达款项（余额方向在借方）" and "补银行已列的企业未达款项（…）", by the side.
    QString JournalBlockTitle() const;
    QString StatementBlockTitle() const;
    // The block totals of the stored debit and credit.
    double JournalDebit() const;
    double JournalCredit() const;
    double StatementDebit() const;
    double StatementCredit() const;
};

class CBASheet {
public:
    explicit CBASheet(CAdoConnection* connection = nullptr);
    bool Load(int acctId, const QDate& cutoff, BASheetStruct& sheet);
    QString ErrorText() const { return m_error; }

private:
    bool Fail(const QString& text);
    CAdoConnection* m_conn;
    QString m_error;
};
