#pragma once

#include "register/NoteQuotaAuditInfo.h"
#include "register/RegisterContext.h"

class CAdoConnection;

// The decisions of the approval dialogs ("额度审批", "审批", "待审票据") and the print check of a job.
class CNoteApprovalFlow {
public:
    explicit CNoteApprovalFlow(RegisterContext context, CAdoConnection* system = nullptr);
    // The pending jobs this user must decide; "目前没有需要您进行审批的票据。" when there are none.
    bool JobsToApprove(QList<QuotaJobStruct>& jobs);
    // Approve (true) or reject with REASON, after the checks and the user's confirmation.
    bool Decide(int infoId, bool approve, const QString& reason = QString());
    // The job's status over the approvers its amount calls for; false (with the message) when its amount
    // part is not mapped.
    bool Status(const QuotaJobStruct& job, CNoteQuotaAuditInfo::Status& status);
    // Whether the job may be printed; MOVETOHISTORY is set when a rejected job is to leave the list.
    bool CanPrint(int infoId, bool* moveToHistory = nullptr);

private:
    bool Levels(const QuotaJobStruct& job, QList<ApproverLevelStruct>& levels);
    RegisterContext m_ctx;
    CNoteQuotaAuditInfo m_info;
};
