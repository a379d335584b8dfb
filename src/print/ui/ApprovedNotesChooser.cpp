/*
 * Collects the pending quota jobs of NOTEID whose approval flow reports Approved and lets the user
 * pick one from a list. It returns that job's id, or 0 when there is none or the choice is
 * cancelled.
 */
#include "print/ui/ApprovedNotesChooser.h"

#include "platform/Prompt.h"
#include "register/NoteApprovalFlow.h"

#include <QApplication>
#include <QInputDialog>

int CApprovedNotesChooser::ChooseApprovedJob(const QString& noteId) {
    CNoteApprovalFlow flow(RegisterContext::Current());
    QList<QuotaJobStruct> approved;
    for (const QuotaJobStruct& job : CNoteQuotaAuditInfo().PendingJobs()) {
        CNoteQuotaAuditInfo::Status status = CNoteQuotaAuditInfo::Pending;
        if (job.noteId == noteId && flow.Status(job, status) && status == CNoteQuotaAuditInfo::Approved)
            approved << job;
    }
    if (approved.isEmpty()) {
        Prompt().Message(QStringLiteral("目前没有已审批通过的票据。"));
        return 0;
    }
    QStringList items;
    for (const QuotaJobStruct& job : approved)
        items << QStringLiteral("%1  %2  %3").arg(job.id).arg(job.printTime, job.userName);
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(QApplication::activeWindow(), QStringLiteral("已审票据"),
                              QStringLiteral("选择一张已审批通过的票据："), items, 0, false, &ok);
    // The chosen text is mapped back by its position in the list. If two items had identical text,
    // the first of them would be returned.
    return ok ? approved.value(items.indexOf(chosen)).id : 0;
}
