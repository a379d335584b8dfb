/*
 * Registers the note module's UI with the registry: the designer command, the note library as both
 * a navigation page and a toolbar command, and the two print parameter setups under system
 * settings. Each setup is added as a navigation entry and as a menu command with the same id and
 * order. The print parameter entry acts on the note currently selected in an open note library
 * page.
 */
#include "note/ui/NoteUiInstall.h"

#include "billform/Formex.h"
#include "note/NoteInfo.h"
#include "note/ui/DlgDefaultPrnParam.h"
#include "note/ui/DlgPrintNoteParamSetup.h"
#include "note/ui/NoteDesignerInstall.h"
#include "note/ui/PageNotePrint.h"
#include "platform/AppPaths.h"
#include "platform/HostName.h"
#include "platform/Prompt.h"
#include "widgets/PageHost.h"
#include "widgets/UiRegistry.h"

#include <QApplication>
#include <QFile>

namespace {
// Print parameters of the note chosen in the note library.
void notePrintParameters() {
    // Without a host or an open note library page the note id stays empty, and the user is told to
    // choose a note first.
    IPageHost* host = CUiRegistry::Instance().Host();
    auto* library = host ? qobject_cast<CPageNotePrint*>(host->Page("note.library")) : nullptr;
    const QString noteId = library ? library->SelectedNote() : QString();
    if (noteId.isEmpty()) {
        Prompt().Message("请先在票据库中选择一张票据。");
        return;
    }
    // The note's own template (this workstation's copy when there is one) lets the dialog print the
    // calibration page over its parts.
    const QString file = CAppPaths::PrivateTempFile("~tmpNote.che");
    CFormex formex;
    const bool loaded = CNoteInfo().WriteTemplateToFile(noteId, true, file) && formex.LoadFromFile(file);
    QFile::remove(file);
    // formex outlives the modal exec, so the document pointer given to the dialog stays valid
    // while it runs.
    CDlgPrintNoteParamSetup dialog(noteId, PavlinHostName(), nullptr, nullptr, QApplication::activeWindow());
    if (loaded)
        dialog.SetNoteDocument(&formex.Document());
    dialog.exec();
}
} // namespace

void InstallNoteUi() {
    CUiRegistry& ui = CUiRegistry::Instance();
    InstallNoteDesignerUi();
    ui.AddNavigation({.id = "note.library",
                      .group = "票据",
                      .caption = "票据库",
                      .icon = "folder-documents",
                      .create = [] { return new CPageNotePrint; }});
    ui.AddCommand({.id = "note.library",
                   .menu = "票据",
                   .caption = "票据库",
                   .icon = "folder-documents",
                   .run =
                       [] {
                           // The command opens the same page id as the navigation entry, built by
                           // the same factory.
                           OpenPage("note.library", "票据库", "folder-documents",
                                    [] { return new CPageNotePrint; });
                       },
                   .statusTip = "打开票据库，选择要填写和打印的票据",
                   .inToolBar = true});
    ui.AddNavigation({.id = "setup.noteprintparam",
                      .group = "系统设置",
                      .caption = "打印参数设置",
                      .icon = "document-print",
                      .run = notePrintParameters,
                      .order = 20});
    // Built-in print parameters need no selected note; the dialog opens modally over the active
    // window.
    ui.AddNavigation(
        {.id = "setup.defaultprintparam",
         .group = "系统设置",
         .caption = "内置打印参数",
         .icon = "document-properties",
         .run = [] { CDlgDefaultPrnParam(nullptr, nullptr, QApplication::activeWindow()).exec(); },
         .order = 21});
    ui.AddCommand({.id = "setup.noteprintparam",
                   .menu = "系统设置",
                   .caption = "打印参数设置",
                   .icon = "document-print",
                   .run = notePrintParameters,
                   .statusTip = "设置票据库中所选票据在本站点的打印参数",
                   .separatorBefore = true,
                   .order = 20});
    ui.AddCommand({.id = "setup.defaultprintparam",
                   .menu = "系统设置",
                   .caption = "内置打印参数",
                   .icon = "document-properties",
                   .run = [] { CDlgDefaultPrnParam(nullptr, nullptr, QApplication::activeWindow()).exec(); },
                   .statusTip = "维护各类票据的内置打印参数",
                   .order = 21});
}
