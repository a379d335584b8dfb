/*
 * Wraps another row source and, after it fetches, writes each job's approval state into the
 * ApprovalState column. StateOf uses CNoteQuotaAuditInfo to load the job and its amount, then
 * judges the required approvers against the recorded decisions.
 */
#include "print/PrintJobStateSource.h"

#include "register/NoteQuotaAuditInfo.h"

CPrintJobStateSource::CPrintJobStateSource(std::unique_ptr<IListRowSource> rows, CAdoConnection& account,
                                           CAdoConnection* system)
    : m_rows(std::move(rows)), m_account(account), m_system(system) {}

// Any load failure, and any status other than Approved or Rejected, gives "待审批".
QString CPrintJobStateSource::StateOf(int jobId) {
    CNoteQuotaAuditInfo info(&m_account, m_system);
    QuotaJobStruct job;
    double amount = 0;
    // Without an amount part the job cannot be judged: its approvers are unknown, so it stays pending.
    if (!info.LoadJob(jobId, job) || !info.JobAmount(job, amount))
        return QStringLiteral("待审批");
    switch (CNoteQuotaAuditInfo::StatusOf(info.Approvers(job.noteId, amount, job.userId),
                                          info.Decisions(jobId))) {
    case CNoteQuotaAuditInfo::Approved:
        return QStringLiteral("已批准");
    case CNoteQuotaAuditInfo::Rejected:
        return QStringLiteral("已拒绝");
    default:
        return QStringLiteral("待审批");
    }
}

// Column positions come from KEYS. If either the state key or ID is absent, the inner rows pass
// through unchanged.
bool CPrintJobStateSource::Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) {
    const int state = int(keys.indexOf(Key()));
    const int id = int(keys.indexOf(QStringLiteral("ID")));
    if (!m_rows->Fetch(keys, rows, error))
        return false;
    // Cleared on every fetch so that new decisions show, while within one fetch each job is judged
    // only once.
    m_states.clear();
    if (state < 0 || id < 0)
        return true;
    for (QVariantList& row : rows) {
        const int job = row.value(id).toInt();
        if (!m_states.contains(job))
            m_states.insert(job, StateOf(job));
        row[state] = m_states.value(job);
    }
    return true;
}
