/*
 * Hooks the print job lists into the main frame's registry: a per-note command and navigation
 * entries that open the batch list, the approver's list and the user's own submissions as
 * CViewPrintJob pages. The helpers collect the note ids to show from the job store of the current
 * environment. They hand OpenPage a factory that builds the view with those ids.
 */
#include "print/ui/PrintJobUiInstall.h"

#include "print/PrintJobInfo.h"
#include "print/PrintJobListFlow.h"
#include "print/ui/ViewPrintJob.h"
#include "widgets/UiRegistry.h"

namespace {
// Keeps only the first member of each pair, the note id, in the order the query returned them.
QStringList ids(const QList<QPair<QString, QString>>& notes) {
    QStringList out;
    for (const auto& n : notes)
        out << n.first;
    return out;
}

// The batch list; a note asked for from the library joins the notes of an open list.
void openBatch(const QString& noteId) {
    const NotePrintEnvStruct env = NotePrintEnvStruct::Current();
    QStringList notes;
    // Navigation gives no note, so the list starts with every note that has pre-issued or imported
    // jobs.
    if (noteId.isEmpty())
        notes =
            ids(CPrintJobListFlow(env).NotesWithJobs({CPrintJobInfo::PreIssued, CPrintJobInfo::Imported}));
    else
        notes << noteId;
    QWidget* page = OpenPage("print.batch", QStringLiteral("批量打印"), "document-print",
                             [notes] { return new CViewPrintJob(notes); });
    // qobject_cast yields null when the page is absent or of another type, and then nothing more
    // is done. For a page just built from {noteId}, the note is already listed and only ShowNote
    // runs. Otherwise SetNotes receives the page's own list with the note appended.
    auto* view = qobject_cast<CViewPrintJob*>(page);
    if (view && !noteId.isEmpty()) {
        if (!view->Notes().contains(noteId))
            view->SetNotes(QStringList(view->Notes()) << noteId);
        view->ShowNote(noteId);
    }
}

void openApprovals(bool own) {
    const NotePrintEnvStruct env = NotePrintEnvStruct::Current();
    CPrintJobListFlow flow(env);
    // Own submissions are the submitted jobs filtered by the current user id. The approver's list
    // takes submitted and approved-printed jobs with no user given.
    const QStringList notes =
        own ? ids(flow.NotesWithJobs({CPrintJobInfo::Submitted}, env.userId))
            : ids(flow.NotesWithJobs({CPrintJobInfo::Submitted, CPrintJobInfo::ApprovedPrinted}));
    const PrintJobViewMode mode = own ? PrintJobViewMode::OwnSubmissions : PrintJobViewMode::Pending;
    // Separate page ids keep the two approval lists apart, each with the view mode captured for
    // it.
    OpenPage(own ? "print.ownsubmissions" : "print.approvals",
             own ? QStringLiteral("待审票据") : QStringLiteral("额度审批"),
             own ? "view-task" : "dialog-ok-apply", [notes, mode] { return new CViewPrintJob(notes, mode); });
}
} // namespace

void InstallPrintJobUi() {
    CUiRegistry& ui = CUiRegistry::Instance();
    // The note command receives the chosen note's id. Navigation passes an empty id, which takes
    // the notes-with-jobs branch of openBatch. The orders place batch printing at 40 among note
    // commands and the three lists at 30, 40 and 50 under "票据".
    ui.AddNoteCommand({.id = "print.batch",
                       .caption = "批量打印",
                       .icon = "document-print",
                       .run = openBatch, // the right is per note: the print checks it
                       .order = 40});
    ui.AddNavigation({.id = "print.batch",
                      .group = "票据",
                      .caption = "批量打印",
                      .icon = "document-print",
                      .run = [] { openBatch(QString()); },
                      .order = 30});
    ui.AddNavigation({.id = "print.approvals",
                      .group = "票据",
                      .caption = "额度审批",
                      .icon = "dialog-ok-apply",
                      .run = [] { openApprovals(false); },
                      .order = 40});
    ui.AddNavigation({.id = "print.ownsubmissions",
                      .group = "票据",
                      .caption = "待审票据",
                      .icon = "view-task",
                      .run = [] { openApprovals(true); },
                      .order = 50});
}
