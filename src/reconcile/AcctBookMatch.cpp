/*
 * Links journal entries with bank statement lines (CN_CBRelate) or with ledger voucher lines
 * (CN_CARelate) as numbered jobs, and keeps the check flags of the linked rows in step with those
 * links. Match and MatchLedger pair the ID lists with Pairs, open a transaction and take a new job
 * number through NewJob. They then insert one link row per pair and flag every row of the job
 * before committing. The unmatch methods take a job, usually found through JobOf, and clear the
 * flags and delete the job's links as one batch.
 */
#include "reconcile/AcctBookMatch.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "db/RowReader.h"

#include <QPair>

CAcctBookMatch::CAcctBookMatch(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

bool CAcctBookMatch::Fail() {
    m_error = m_conn->ErrorText();
    return false;
}

// Example: cash {1,2,3} with bank {9} gives (1,9),(2,9),(3,9); cash {1,2} with bank {8,9,10} gives
// (1,8),(2,9),(2,10), so the count of pairs is the length of the longer list.
QList<QPair<int, int>> CAcctBookMatch::Pairs(const QList<int>& cash, const QList<int>& bank) {
    QList<QPair<int, int>> out;
    if (cash.isEmpty() || bank.isEmpty())
        return out;
    const qsizetype n = std::max(cash.size(), bank.size());
    for (qsizetype i = 0; i < n; ++i)
        out << qMakePair(cash[std::min(i, cash.size() - 1)], bank[std::min(i, bank.size() - 1)]);
    return out;
}

// Must run inside the caller's transaction: on Postgres this lock mode conflicts with itself, so a
// second workstation waits for the first to commit before reading MAX(JobID). A result of 0 or
// below is reported as a failure returning 0.
int CAcctBookMatch::NewJob(const QString& table) {
    // Read and used under the table's lock (SQLite: the transaction's write lock).
    if (m_conn->Engine() == DbEngine::Postgres &&
        !m_conn->Execute("LOCK TABLE " + table + " IN SHARE ROW EXCLUSIVE MODE"))
        return Fail(), 0;
    const int job = m_conn->QueryLong("SELECT COALESCE(MAX(JobID),0)+1 FROM " + table);
    return job > 0 ? job : (Fail(), 0);
}

int CAcctBookMatch::Match(int acctId, const QList<int>& cashIds, const QList<int>& bankIds) {
    const QList<QPair<int, int>> pairs = Pairs(cashIds, bankIds);
    if (pairs.isEmpty())
        return 0;
    // Every insert and flag update must succeed before Commit; any failure returns 0 without
    // committing.
    CDbTransaction tx(*m_conn);
    if (!tx.IsActive())
        return Fail(), 0;
    const int job = NewJob(QStringLiteral("CN_CBRelate"));
    if (job <= 0)
        return 0;
    for (const auto& [cash, bank] : pairs) {
        if (!m_conn->Execute("INSERT INTO CN_CBRelate (AcctID,CashID,BankID,JobID) VALUES (?,?,?,?)",
                             {acctId, cash, bank, job}))
            return Fail(), 0;
    }
    // Flags both sides through the job's link rows; UNION lists an ID once even when it appears in
    // several pairs.
    if (!m_conn->Execute("UPDATE CN_AcctBook SET CBCheckFlag=1 WHERE ID IN (SELECT CashID FROM CN_CBRelate "
                         "WHERE JobID=? UNION SELECT BankID FROM CN_CBRelate WHERE JobID=?)",
                         {job, job}))
        return Fail(), 0;
    return tx.Commit() ? job : (Fail(), 0);
}

// A 0 is taken as "no job" unless the connection reports an error, in which case -1 is returned.
int CAcctBookMatch::JobOf(const QString& sql, int id) {
    const int job = m_conn->QueryLong(sql, {id});
    return job == 0 && !m_conn->ErrorText().isEmpty() ? (Fail(), -1) : job;
}

int CAcctBookMatch::JobOfCash(int cashId) {
    return JobOf(QStringLiteral("SELECT JobID FROM CN_CBRelate WHERE CashID=?"), cashId);
}

int CAcctBookMatch::JobOfBank(int bankId) {
    return JobOf(QStringLiteral("SELECT JobID FROM CN_CBRelate WHERE BankID=?"), bankId);
}

// A -1 from JobOf passes through as false, and 0 (no job) as true, without touching the database.
bool CAcctBookMatch::UnmatchJob(int job) {
    if (job < 0)
        return false;
    if (job == 0)
        return true;
    // One batch: all of it or nothing, inside a caller's transaction too.
    return m_conn->ExecuteBatch(
               {{"UPDATE CN_AcctBook SET CBCheckFlag=0 WHERE ID IN (SELECT CashID FROM CN_CBRelate WHERE "
                 "JobID=? UNION SELECT BankID FROM CN_CBRelate WHERE JobID=?)",
                 {job, job}},
                {"DELETE FROM CN_CBRelate WHERE JobID=?", {job}}}) ||
           Fail();
}

bool CAcctBookMatch::UnmatchCash(int cashId) {
    return UnmatchJob(JobOfCash(cashId));
}

bool CAcctBookMatch::UnmatchBank(int bankId) {
    return UnmatchJob(JobOfBank(bankId));
}

// Writes the flag alone, with no link row, so a job-based unmatch never clears it.
bool CAcctBookMatch::SetCheckFlag(int id, int flag) {
    return m_conn->Execute("UPDATE CN_AcctBook SET CBCheckFlag=? WHERE ID=?", {flag, id}) || Fail();
}

// Voucher line IDs are stored in the AccountID column; the entries get CACheckFlag and the voucher
// lines CN_GLVouch.CheckFlag, in the same transaction as the links.
int CAcctBookMatch::MatchLedger(int acctId, const QString& subjectCode, const QList<int>& cashIds,
                                const QList<int>& voucherIds) {
    const QList<QPair<int, int>> pairs = Pairs(cashIds, voucherIds);
    if (pairs.isEmpty())
        return 0;
    CDbTransaction tx(*m_conn);
    if (!tx.IsActive())
        return Fail(), 0;
    const int job = NewJob(QStringLiteral("CN_CARelate"));
    if (job <= 0)
        return 0;
    for (const auto& [cash, voucher] : pairs) {
        if (!m_conn->Execute(
                "INSERT INTO CN_CARelate (AcctID,CashID,SubjectCode,AccountID,JobID) VALUES (?,?,?,?,?)",
                {acctId, cash, subjectCode, voucher, job}))
            return Fail(), 0;
    }
    if (!m_conn->Execute("UPDATE CN_AcctBook SET CACheckFlag=1 WHERE ID IN (SELECT CashID FROM CN_CARelate "
                         "WHERE JobID=?)",
                         {job}) ||
        !m_conn->Execute("UPDATE CN_GLVouch SET CheckFlag=1 WHERE ID IN (SELECT AccountID FROM CN_CARelate "
                         "WHERE JobID=?)",
                         {job}))
        return Fail(), 0;
    return tx.Commit() ? job : (Fail(), 0);
}

int CAcctBookMatch::LedgerJobOfCash(int cashId) {
    return JobOf(QStringLiteral("SELECT JobID FROM CN_CARelate WHERE CashID=?"), cashId);
}

int CAcctBookMatch::LedgerJobOfVoucher(int voucherId) {
    return JobOf(QStringLiteral("SELECT JobID FROM CN_CARelate WHERE AccountID=?"), voucherId);
}

bool CAcctBookMatch::UnmatchLedgerJob(int job) {
    if (job < 0)
        return false;
    if (job == 0)
        return true;
    // As in UnmatchJob, both flag updates run before the link rows they select through are
    // deleted.
    return m_conn->ExecuteBatch(
               {{"UPDATE CN_AcctBook SET CACheckFlag=0 WHERE ID IN (SELECT CashID FROM CN_CARelate WHERE "
                 "JobID=?)",
                 {job}},
                {"UPDATE CN_GLVouch SET CheckFlag=0 WHERE ID IN (SELECT AccountID FROM CN_CARelate WHERE "
                 "JobID=?)",
                 {job}},
                {"DELETE FROM CN_CARelate WHERE JobID=?", {job}}}) ||
           Fail();
}
