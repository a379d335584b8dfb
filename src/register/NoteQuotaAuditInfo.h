#pragma once

#include <QList>
#include <QMap>
#include <QString>

class CAdoConnection;

// A print job submitted for approval (CN_PrintJobInfo with source type 2).
struct QuotaJobStruct {
    int id = 0;
    QString noteId;
    QString noteName;
    int userId = 0;
    QString userName;
    QString printTime;
};

// The approvers of one level: the users whose effective note limit is LIMIT (-1 unlimited).
struct ApproverLevelStruct {
    double limit = -1;
    QList<int> users;
};

// Approvals of over-quota print jobs (CN_NoteQuotaAuditInfo) and who must give them.
class CNoteQuotaAuditInfo {
public:
    enum Status { Pending, Approved, Rejected };
    explicit CNoteQuotaAuditInfo(CAdoConnection* account = nullptr, CAdoConnection* system = nullptr);

    // Each replaces the user's earlier decision on the job.
    bool Approve(int infoId, int userId);
    bool Reject(int infoId, int userId, const QString& reason);
    // '1' approved, '-1' rejected, empty when the user has not decided.
    QString Decision(int infoId, int userId);
    QMap<int, QString> Decisions(int infoId);

    QList<QuotaJobStruct> PendingJobs();
    bool LoadJob(int infoId, QuotaJobStruct& job);
    // The amount of the job: the value of the part the template's register scheme maps to Money. False
    // when the scheme has no such part.
    bool JobAmount(const QuotaJobStruct& job, double& amount);
    // Users other than SUBMITTER whose effective limit for NOTEID (the smaller of the note's and the
    // all-notes limit, a missing or -1 limit being unlimited) is unlimited or above AMOUNT; one level per
    // distinct limit, ascending, unlimited last.
    QList<ApproverLevelStruct> Approvers(const QString& noteId, double amount, int submitter);
    // Rejected when anyone rejected; approved when every level has an approval; else pending (also when
    // there is no approver at all).
    static Status StatusOf(const QList<ApproverLevelStruct>& levels, const QMap<int, QString>& decisions);
    QString ErrorText() const;

private:
    CAdoConnection* m_account;
    CAdoConnection* m_system;
};
