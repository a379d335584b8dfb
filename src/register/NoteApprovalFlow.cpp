/*
 * Applies the quota-approval rules for register jobs on top of CNoteQuotaAuditInfo: a job's amount
 * picks its approver levels, and the recorded decisions over those levels give its status.
 * JobsToApprove, Decide and CanPrint all start from that amount lookup, and each shows its own
 * prompt when it refuses.
 */
#include "register/NoteApprovalFlow.h"

#include "platform/Prompt.h"

#include <algorithm>

CNoteApprovalFlow::CNoteApprovalFlow(RegisterContext context, CAdoConnection* system)
    : m_ctx(std::move(context)), m_info(&m_ctx.Conn(), system) {}

bool CNoteApprovalFlow::Levels(const QuotaJobStruct& job, QList<ApproverLevelStruct>& levels) {
    double amount = 0;
    // Without a readable amount there are no approvers, so every caller of Levels stops here with
    // the mapping message.
    if (!m_info.JobAmount(job, amount)) {
        Prompt().Message("没有找到该票据的金额部件，请在管理方案中设置出票金额部件。");
        return false;
    }
    levels = m_info.Approvers(job.noteId, amount, job.userId);
    return true;
}

bool CNoteApprovalFlow::Status(const QuotaJobStruct& job, CNoteQuotaAuditInfo::Status& status) {
    QList<ApproverLevelStruct> levels;
    if (!Levels(job, levels))
        return false;
    status = CNoteQuotaAuditInfo::StatusOf(levels, m_info.Decisions(job.id));
    return true;
}

bool CNoteApprovalFlow::JobsToApprove(QList<QuotaJobStruct>& jobs) {
    jobs.clear();
    for (const QuotaJobStruct& job : m_info.PendingJobs()) {
        QList<ApproverLevelStruct> levels;
        double amount = 0;
        // Jobs this user issued and jobs without a readable amount are skipped silently, with no
        // prompt, unlike Levels.
        if (job.userId == m_ctx.userId || !m_info.JobAmount(job, amount))
            continue;
        levels = m_info.Approvers(job.noteId, amount, job.userId);
        const bool mine = std::any_of(levels.begin(), levels.end(), [&](const ApproverLevelStruct& l) {
            return l.users.contains(m_ctx.userId);
        });
        // A job is listed only when the user is on some level and the job is still pending
        // overall.
        if (mine &&
            CNoteQuotaAuditInfo::StatusOf(levels, m_info.Decisions(job.id)) == CNoteQuotaAuditInfo::Pending)
            jobs << job;
    }
    if (jobs.isEmpty()) {
        Prompt().Message("目前没有需要您进行审批的票据。");
        return false;
    }
    return true;
}

bool CNoteApprovalFlow::Decide(int infoId, bool approve, const QString& reason) {
    QuotaJobStruct job;
    if (infoId <= 0 || !m_info.LoadJob(infoId, job)) {
        Prompt().Message("请选择一行票据记录。");
        return false;
    }
    // An issuer cannot decide their own job.
    if (job.userId == m_ctx.userId) {
        Prompt().Message("不能审批本人开出的票据.");
        return false;
    }
    QList<ApproverLevelStruct> levels;
    if (!Levels(job, levels))
        return false;
    const bool approver = std::any_of(levels.begin(), levels.end(), [&](const ApproverLevelStruct& l) {
        return l.users.contains(m_ctx.userId);
    });
    if (!approver) {
        Prompt().Message("您无需或无权审批该票据.");
        return false;
    }
    // An earlier decision by this user needs a yes before it is replaced; the approve or reject
    // then needs a second yes.
    if (!m_info.Decision(infoId, m_ctx.userId).isEmpty() &&
        Prompt().Question("您已经做过审批通过或拒绝操作，是否要变更审批结果。", PromptButtons::YesNo) !=
            PromptAnswer::Yes)
        return false;
    if (Prompt().Question(approve ? "请确认是否要批准该票据支付。" : "请确认是否要拒绝该票据支付。",
                          PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    const bool done =
        approve ? m_info.Approve(infoId, m_ctx.userId) : m_info.Reject(infoId, m_ctx.userId, reason);
    if (!done)
        Prompt().Message("保存审批结果失败：" + m_info.ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
    return done;
}

bool CNoteApprovalFlow::CanPrint(int infoId, bool* moveToHistory) {
    // Cleared first, so every early return leaves it false.
    if (moveToHistory)
        *moveToHistory = false;
    QuotaJobStruct job;
    if (!m_info.LoadJob(infoId, job)) {
        Prompt().Message("请选择一行票据记录。");
        return false;
    }
    CNoteQuotaAuditInfo::Status status;
    if (!Status(job, status))
        return false;
    if (status == CNoteQuotaAuditInfo::Approved)
        return true;
    if (status == CNoteQuotaAuditInfo::Pending) {
        Prompt().Message("此票据审核尚未通过，不能出票。");
        return false;
    }
    // Any status other than Approved or Pending is handled as rejected: a yes asks the caller to
    // move the job to history, and printing is refused either way.
    const PromptAnswer a =
        Prompt().Question("此票据审核拒绝，不能出票。\n选择【是】将移至历史记录。", PromptButtons::YesNo);
    if (moveToHistory)
        *moveToHistory = a == PromptAnswer::Yes;
    return false;
}
