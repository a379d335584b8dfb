/*
 * Records per-user approve or reject decisions on print jobs that went over their note limit, and
 * works out which users must decide and whether a job has passed. PendingJobs and LoadJob read
 * jobs from CN_PrintJobInfo. JobAmount finds the job's amount through the register scheme's Money
 * part. Approvers groups eligible users into levels by their effective limit, and StatusOf
 * combines those levels with Decisions to give the job's status. Every query uses the account
 * connection; the system connection is used only for the ACL lookups in Approvers.
 */
#include "register/NoteQuotaAuditInfo.h"

#include "account/ACLInfo.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "register/NoteManageAssistant.h"

#include <algorithm>
#include <cmath>
#include <limits>

// A null argument falls back to the application's shared account or system connection. The raw
// pointers are stored and dereferenced later, so the connections must outlive this object.
CNoteQuotaAuditInfo::CNoteQuotaAuditInfo(CAdoConnection* account, CAdoConnection* system)
    : m_account(account ? account : &AccountConnection()), m_system(system ? system : &SystemConnection()) {}

QString CNoteQuotaAuditInfo::ErrorText() const {
    return m_account->ErrorText();
}

bool CNoteQuotaAuditInfo::Approve(int infoId, int userId) {
    // The delete runs before the insert so that, through these methods, a job and user pair does
    // not collect a second decision row.
    return m_account->ExecuteBatch(
        {SqlStatement("DELETE FROM CN_NoteQuotaAuditInfo WHERE InfoID=? AND UserID=?", {infoId, userId}),
         SqlStatement("INSERT INTO CN_NoteQuotaAuditInfo (InfoID,UserID,CheckFlag) VALUES (?,?,'1')",
                      {infoId, userId})});
}

bool CNoteQuotaAuditInfo::Reject(int infoId, int userId, const QString& reason) {
    return m_account->ExecuteBatch(
        {SqlStatement("DELETE FROM CN_NoteQuotaAuditInfo WHERE InfoID=? AND UserID=?", {infoId, userId}),
         SqlStatement("INSERT INTO CN_NoteQuotaAuditInfo (InfoID,UserID,CheckFlag,PF) VALUES (?,?,'-1',?)",
                      {infoId, userId, reason})});
}

QString CNoteQuotaAuditInfo::Decision(int infoId, int userId) {
    return m_account->QueryString("SELECT CheckFlag FROM CN_NoteQuotaAuditInfo WHERE InfoID=? AND UserID=?",
                                  {infoId, userId});
}

QMap<int, QString> CNoteQuotaAuditInfo::Decisions(int infoId) {
    QMap<int, QString> out;
    CAdoRecordSet rs(m_account);
    // A failed query returns an empty map, the same as a job that nobody has decided.
    if (!rs.Open("SELECT UserID,CheckFlag FROM CN_NoteQuotaAuditInfo WHERE InfoID=? ORDER BY ID", {infoId}))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int user = 0;
        QString flag;
        rs.GetValue(0, user);
        rs.GetValue(1, flag);
        // Rows come in ID order, so when a user has several rows the later one overwrites the
        // earlier. For example, rows (7,'-1') then (7,'1') leave 7 mapped to "1".
        out[user] = flag;
    }
    return out;
}

namespace {
const char* kJobSelect = "SELECT ID,NoteID,NoteName,UserID,UserName,PrintTime FROM CN_PrintJobInfo";
// The column indexes must match the column order of kJobSelect.
QuotaJobStruct readJob(const CAdoRecordSet& rs) {
    QuotaJobStruct j;
    rs.GetValue(0, j.id);
    rs.GetValue(1, j.noteId);
    rs.GetValue(2, j.noteName);
    rs.GetValue(3, j.userId);
    rs.GetValue(4, j.userName);
    rs.GetValue(5, j.printTime);
    return j;
}
} // namespace

QList<QuotaJobStruct> CNoteQuotaAuditInfo::PendingJobs() {
    QList<QuotaJobStruct> out;
    CAdoRecordSet rs(m_account);
    // Ordering by NoteID first keeps each note's pending jobs next to each other, oldest first.
    if (!rs.Open(QString::fromUtf8(kJobSelect) + " WHERE SourceType=2 ORDER BY NoteID ASC, ID ASC"))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext())
        out << readJob(rs);
    return out;
}

bool CNoteQuotaAuditInfo::LoadJob(int infoId, QuotaJobStruct& job) {
    CAdoRecordSet rs(m_account);
    // An open query with no row means the ID does not exist, and this also returns false.
    if (!rs.Open(QString::fromUtf8(kJobSelect) + " WHERE ID=?", {infoId}) || rs.IsEOF())
        return false;
    job = readJob(rs);
    return true;
}

bool CNoteQuotaAuditInfo::JobAmount(const QuotaJobStruct& job, double& amount) {
    const QString part = CNoteManageAssistant(m_account).PartForKey(job.noteId, "Money");
    if (part.isEmpty())
        return false;
    amount = m_account
                 ->QueryString("SELECT DataValue FROM CN_PrintJobList WHERE InfoID=? AND PartName=?",
                               {job.id, part})
                 .toDouble();
    return true;
}

QList<ApproverLevelStruct> CNoteQuotaAuditInfo::Approvers(const QString& noteId, double amount,
                                                          int submitter) {
    CACLInfo acl(m_account, m_system);
    const int moduleId = acl.ModuleID("NOTE");
    const int functionId = acl.FunctionID(moduleId, "NOTELIMIT");
    // Each candidate's own and all-notes limits; a missing one is unlimited.
    QMap<int, QPair<double, double>> limits;
    CAdoRecordSet rs(m_account);
    if (!rs.Open("SELECT UserID,KernelResID,AccCtrl FROM CN_ACL WHERE ModuleID=? AND SubModuleID=? AND "
                 "(KernelResID=? OR KernelResID='-1') AND UserID<>?",
                 {moduleId, functionId, noteId, submitter}))
        return {};
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int user = 0;
        QString resource;
        // Starting at -1 means a value that cannot be read counts as unlimited.
        double value = -1;
        rs.GetValue(0, user);
        rs.GetValue(1, resource);
        rs.GetValue(2, value);
        auto it = limits.find(user);
        // A user seen for the first time starts with both limits unlimited. Each row then fills
        // either the all-notes slot (resource "-1") or the note's own slot.
        if (it == limits.end())
            it = limits.insert(user, {-1.0, -1.0});
        (resource == "-1" ? it->second : it->first) = value;
    }
    QMap<double, QList<int>> byLimit; // -1 keyed as infinity so that it sorts last
    for (auto it = limits.cbegin(); it != limits.cend(); ++it) {
        const double own = it->first, all = it->second;
        // Example: own 500 and all 1000 gives 500. Own -1 and all 2000 gives 2000. Both -1 gives
        // -1, which means unlimited.
        const double effective = own < 0 ? all : (all < 0 ? own : std::min(own, all));
        if (effective < 0)
            byLimit[std::numeric_limits<double>::infinity()] << it.key();
        else if (effective > amount)
            byLimit[effective] << it.key();
    }
    QList<ApproverLevelStruct> out;
    for (auto it = byLimit.cbegin(); it != byLimit.cend(); ++it)
        out << ApproverLevelStruct{std::isinf(it.key()) ? -1.0 : it.key(), it.value()};
    return out;
}

CNoteQuotaAuditInfo::Status CNoteQuotaAuditInfo::StatusOf(const QList<ApproverLevelStruct>& levels,
                                                          const QMap<int, QString>& decisions) {
    // A rejection from anyone ends the check, even from a user who is in no level.
    for (const QString& flag : decisions) {
        if (flag == "-1")
            return Rejected;
    }
    // With no approver, the job stays pending for good.
    if (levels.isEmpty())
        return Pending;
    for (const ApproverLevelStruct& level : levels) {
        // A level passes when at least one of its users has approved. Every level must pass; for
        // example, levels [2000:{B}, -1:{C}] with only B approving stay pending.
        const bool passed = std::any_of(level.users.begin(), level.users.end(),
                                        [&](int u) { return decisions.value(u) == "1"; });
        if (!passed)
            return Pending;
    }
    return Approved;
}
