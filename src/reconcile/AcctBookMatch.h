#pragma once

#include <QList>
#include <QString>

class CAdoConnection;

// The reconciliation links of journal entries: with statement lines (CN_CBRelate, flag CBCheckFlag) and
// with ledger voucher lines (CN_CARelate, flags CACheckFlag and CN_GLVouch.CheckFlag). A match is a job;
// every change of a job is one transaction, and a new job number is taken under the table's lock so that
// two workstations never share one.
class CAcctBookMatch {
public:
    explicit CAcctBookMatch(CAdoConnection* connection = nullptr);

    // The rows a match of CASH with BANK writes, in order: pair i joins CASH[i] with BANK[i]; the rest of the
    // longer list each join the last ID of the shorter one. Empty when either list is.
    static QList<QPair<int, int>> Pairs(const QList<int>& cash, const QList<int>& bank);

    // Matches the entries with the lines as one new job of ACCT; the job, 0 on failure.
    int Match(int acctId, const QList<int>& cashIds, const QList<int>& bankIds);
    // The job of an entry / a line, 0 when it has none, -1 when it cannot be read.
    int JobOfCash(int cashId);
    int JobOfBank(int bankId);
    // Undoes the whole job the entry / line belongs to: every row of it loses its flag, the job its rows.
    // True when there was nothing to undo; false when the job cannot be read or undone.
    bool UnmatchCash(int cashId);
    bool UnmatchBank(int bankId);
    bool UnmatchJob(int jobId);
    // One entry's flag set directly (one-sided ticks).
    bool SetCheckFlag(int id, int flag);

    // The ledger match: entries with voucher lines of SUBJECT_CODE.
    int MatchLedger(int acctId, const QString& subjectCode, const QList<int>& cashIds,
                    const QList<int>& voucherIds);
    int LedgerJobOfCash(int cashId);
    int LedgerJobOfVoucher(int voucherId);
    bool UnmatchLedgerJob(int jobId);

    QString ErrorText() const { return m_error; }

private:
    bool Fail();
    int NewJob(const QString& table);
    int JobOf(const QString& sql, int id);

    CAdoConnection* m_conn;
    QString m_error;
};
