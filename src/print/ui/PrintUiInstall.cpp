/*
 * Registers the print record query. A note command opens the query for a given note, and a
 * navigation entry first lets the user pick one of the notes that have print records. Installation
 * first runs the note print opener's install and the job list installation, then adds its own two
 * entries.
 */
#include "print/ui/PrintUiInstall.h"

#include "account/ACLInfo.h"
#include "note/NoteInfo.h"
#include "platform/Prompt.h"
#include "print/BaseOrderQuery.h"
#include "print/ui/NotePrintOpen.h"
#include "print/ui/PrintJobUiInstall.h"
#include "print/ui/ViewNoteQuery.h"
#include "widgets/UiRegistry.h"

#include <QApplication>
#include <QInputDialog>

namespace {
void openQuery(const QString& noteId) {
    // The note command can run with no note selected in the library, which gives an empty id.
    if (noteId.isEmpty()) {
        Prompt().Message(QStringLiteral("请先在票据库中选择一张票据。"));
        return;
    }
    if (!HasRight("NOTE", "NOTEQUERY", noteId)) {
        Prompt().Message(QStringLiteral("您没有查询这张票据的权限。"));
        return;
    }
    const QString name = CNoteInfo().NoteName(noteId);
    // The page id includes the note id, so each note's query is a page of its own.
    OpenPage("print.query:" + noteId, QStringLiteral("票据查询 - %1").arg(name), "edit-find",
             [noteId] { return new CViewNoteQuery(noteId); });
}

// The navigation entry: the notes that have print records, to choose from.
void chooseAndOpen() {
    const QList<PrintListItemStruct> notes = CBaseOrderQuery().Notes();
    if (notes.isEmpty()) {
        Prompt().Message(QStringLiteral("没有票据打印记录。"));
        return;
    }
    QStringList names;
    for (const PrintListItemStruct& n : notes)
        names << n.name;
    bool ok = false;
    // The list is not editable, so on OK the chosen text is one of the names. With two notes of
    // the same name, indexOf finds the first, and that note's key is opened.
    const QString chosen = QInputDialog::getItem(QApplication::activeWindow(), QStringLiteral("票据查询"),
                                                 QStringLiteral("选择票据："), names, 0, false, &ok);
    if (ok)
        openQuery(notes.value(names.indexOf(chosen)).key);
}
} // namespace

void InstallPrintUi() {
    NotePrintOpen::Install();
    InstallPrintJobUi();
    CUiRegistry& ui = CUiRegistry::Instance();
    // Orders: 30 among note commands, ahead of batch printing's 40; 20 in navigation, ahead of the
    // job lists' 30 to 50.
    ui.AddNoteCommand({.id = "print.query",
                       .caption = "票据查询",
                       .icon = "edit-find",
                       .run = openQuery, // the right is per note: checked there
                       .order = 30});
    ui.AddNavigation({.id = "print.query",
                      .group = "票据",
                      .caption = "票据查询",
                      .icon = "edit-find",
                      .run = chooseAndOpen,
                      .order = 20});
}
