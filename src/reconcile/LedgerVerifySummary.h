#pragma once

#include <QList>
#include <QString>

class CAdoConnection;

// One row of the summary table "总账对账表": a cashier account with a ledger subject, the net of its journal
// entries over the period range (debit - credit, in the account's currency) and the difference from the
// net of the subject's voucher lines.
struct LedgerVerifySummaryRowStruct {
    int acctId = 0;
    QString subjectCode;
    QString acctName;
    double amount = 0;
    double ledger = 0;
    double difference = 0;
    bool balanced = true;

    // "平" or "不平".
    QString ResultText() const;
};

// Computes the summary table for every account bound to a ledger subject, by subject then account name.
class CLedgerVerifySummary {
public:
    // Within it the journal and the ledger agree (the period close's test).
    static constexpr double kTolerance = 0.00001;

    explicit CLedgerVerifySummary(CAdoConnection* connection = nullptr, int year = 0);
    bool Compute(int periodFrom, int periodTo, QList<LedgerVerifySummaryRowStruct>& rows);
    QString ErrorText() const { return m_error; }

    // "正在计算总账金额，请稍后……"
    static QString BusyText();

private:
    CAdoConnection* m_conn;
    int m_year;
    QString m_error;
};
