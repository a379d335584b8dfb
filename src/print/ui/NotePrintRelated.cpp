/*
 * Runs the printing window's commands that bring in content from elsewhere, each given the window
 * it acts on. Open fills a second printing window for the related note from this window's parts.
 * WholeNoteReference copies the parts of a chosen earlier print record into this window.
 * ApprovedNotes copies an approved job's parts, locks every part and marks the context as
 * approved. Each reads stored content through CBaseOrderQuery on the window's connection and
 * writes it with LoadContent.
 */
#include "print/ui/NotePrintRelated.h"

#include "platform/Prompt.h"
#include "print/BaseOrderQuery.h"
#include "print/NotePartValues.h"
#include "print/NotePrintSeams.h"
#include "print/NoteRelation.h"
#include "print/ui/NotePrintWnd.h"
#include "print/ui/ViewNoteQuery.h"

#include <QDialog>
#include <QInputDialog>
#include <QVBoxLayout>

namespace NotePrintRelated {

void Open(CNotePrintWnd& window) {
    NotePrintContextStruct& ctx = window.Context();
    const NotePrintEnvStruct& env = window.Flow().Env();
    CNoteRelation relation(env.Conn());
    const QStringList targets = relation.Destinations(ctx.noteId);
    if (targets.isEmpty()) {
        Prompt().Message(QStringLiteral("请检查相关联的票据是否存在？"));
        return;
    }
    QString dest = targets.first();
    // With one destination it is used without asking. With several, a non-editable list opens on
    // the first, and cancelling ends the command.
    if (targets.size() > 1) {
        bool ok = false;
        dest = QInputDialog::getItem(&window, QStringLiteral("关联票据"), QStringLiteral("选择关联票据："),
                                     targets, 0, false, &ok);
        if (!ok)
            return;
    }
    // The right is checked only when the environment provides a checker; an empty hasRight lets
    // the note open.
    if (env.hasRight && !env.hasRight("NOTE", "NOTEOPEN", dest)) {
        Prompt().Message(QStringLiteral("您没有打开这张票据的权限。"));
        return;
    }
    // The second window shares this window's environment and is its child. It loads into a
    // separate scratch file, not the default one the first window was loaded through.
    CNotePrintWnd second(&window, env);
    second.Context().mode = 0;
    if (!second.LoadNote(dest, "~pavlin6a.che"))
        return;
    // Prepare() runs before the values are loaded, so mode 0's opening defaults are filled first
    // and the related values then overwrite them. exec() does not prepare again.
    second.Prepare();
    QList<QPair<QString, QString>> values;
    // Each relation pair copies the current text of a source part, found by name in this window,
    // into the destination part of the same name in the second window.
    for (const NoteRelationStruct& r : relation.Pairs(ctx.noteId, dest))
        values << qMakePair(r.destPartName,
                            window.Formex().GetPartText(window.Formex().FindPartByName(r.partName)));
    second.LoadContent(values);
    second.exec();
}

void WholeNoteReference(CNotePrintWnd& window) {
    const QString noteId = window.Context().noteId;
    QDialog dlg(&window);
    dlg.setWindowTitle(QStringLiteral("整票参照"));
    auto* view = new CViewNoteQuery(noteId, PrintStoreKind::Records, &dlg);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(view);
    int chosen = 0;
    // The lambda captures chosen and dlg by reference; both outlive it because dlg.exec() blocks
    // in this scope.
    QObject::connect(view, &CViewNoteQuery::RecordChosen, &dlg, [&](int id) {
        chosen = id;
        dlg.accept();
    });
    dlg.resize(900, 560);
    // Closing the dialog, or a choice without a positive record id, leaves the window's content
    // untouched.
    if (dlg.exec() != QDialog::Accepted || chosen <= 0)
        return;
    QList<QPair<QString, QString>> content;
    for (const PrintPartStruct& p :
         CBaseOrderQuery(PrintStoreKind::Records, &window.Flow().Env().Conn()).ReadParts(chosen))
        content << qMakePair(p.partName, p.dataValue);
    window.LoadContent(content);
}

void ApprovedNotes(CNotePrintWnd& window) {
    INotePrintApprovals* approvals = CNotePrintSeams::Approvals();
    if (!approvals) {
        Prompt().Message(QStringLiteral("目前没有已审批通过的票据。"));
        return;
    }
    // A non-positive job id means nothing was chosen.
    const int jobId = approvals->ChooseApprovedJob(window.Context().noteId);
    if (jobId <= 0)
        return;
    QList<QPair<QString, QString>> content;
    for (const PrintPartStruct& p :
         CBaseOrderQuery(PrintStoreKind::Jobs, &window.Flow().Env().Conn()).ReadParts(jobId))
        content << qMakePair(p.partName, p.dataValue);
    window.LoadContent(content);
    CFormex& formex = window.Formex();
    // After loading, every part is locked, so the approved content is printed as it was approved.
    for (int id : formex.PartIds())
        formex.SetPartReadOnly(id, true);
    NotePrintContextStruct& ctx = window.Context();
    // The context records the job id and that it came from the job store.
    ctx.approved = true;
    ctx.approvedId = jobId;
    ctx.approvedOrigin = ApprovedOrigin::Job;
}

} // namespace NotePrintRelated
