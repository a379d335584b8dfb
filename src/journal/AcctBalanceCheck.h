#pragma once

#include <QDate>
#include <QList>
#include <QString>

class CAdoConnection;

// One line of the ledger consistency check: a journal entry or a ledger voucher line of a group that
// disagrees, with the reason.
struct AcctBalanceCheckStruct {
    bool voucher = false; // a voucher line (false: a journal entry)
    int id = 0;
    QString acct;
    QDate date;
    QString cashNo, voucherNo, subject, summary;
    double debit = 0, credit = 0;
    QString reason; // "金额不相等", "金额不等" or "凭证丢失"
};

// Journal entries against the ledger voucher lines (CN_GLVouch) they were matched with (CN_CARelate) or
// made into (CN_VARelate), for one period. A match job whose entries and voucher lines differ in their
// sums gives "金额不相等", a made voucher that differs "金额不等"; a voucher line that is gone, or an entry
// marked as made into a voucher without one, gives "凭证丢失". Three queries.
class CAcctBalanceCheck {
public:
    explicit CAcctBalanceCheck(CAdoConnection* connection = nullptr);
    // ACCT 0: every account.
    bool Run(int period, int acctId, QList<AcctBalanceCheckStruct>& rows);
    QString ErrorText() const { return m_error; }

private:
    bool RunLinks(bool made, int period, int acctId, QList<AcctBalanceCheckStruct>& rows);
    CAdoConnection* m_conn;
    QString m_error;
};
