/*
 * Opens CNotePrintWnd for each part of the program that prints a note. Each opener parents the
 * window to the active window, sets the context's mode and ids, loads the note's template and then
 * the content, and runs exec(). The record and register openers also report the window's outcome
 * and record id back. Install() hands these functions to the designer, the record lists, the
 * register and the note library; until it runs, none of them reaches these openers.
 * useTemplateOfThen swaps a stored template into the window after LoadNote and before the content
 * arrives.
 */
#include "print/ui/NotePrintOpen.h"

#include "account/ACLInfo.h"
#include "note/NoteScratch.h"
#include "note/ui/NoteDesigner.h"
#include "platform/Prompt.h"
#include "print/BaseOrderQuery.h"
#include "print/NotePrintSeams.h"
#include "print/PrintTemplateStore.h"
#include "print/ui/ApprovedNotesChooser.h"
#include "print/ui/NotePrintWnd.h"
#include "register/NoteManageAssistant.h"
#include "widgets/UiRegistry.h"

#include <QApplication>

namespace {
// Used as the parent so the modal window centres over, and blocks, whatever window the command
// came from.
QWidget* parentWindow() {
    return QApplication::activeWindow();
}

// The template a record was printed with, in place of today's.
bool useTemplateOfThen(CNotePrintWnd& window, int recordId) {
    PrintRecordStruct record;
    QByteArray bytes;
    CAdoConnection& db = window.Flow().Env().Conn();
    // Any missing piece gives false: no record, a record without a template hash, or no stored
    // template under that hash. The caller then keeps the template LoadNote read.
    if (!CBaseOrderQuery(PrintStoreKind::Records, &db).ReadRecord(recordId, record) ||
        record.templateHash.isEmpty() || !CPrintTemplateStore(&db).Load(record.templateHash, bytes))
        return false;
    // The stored template goes through the default scratch file because the formex loads only from
    // a file.
    const QString path = NoteScratch::Path(NoteScratch::kPartList);
    return NoteScratch::Write(path, bytes) && window.Formex().LoadFromFile(path);
}
} // namespace

namespace NotePrintOpen {

// The library's "打开票据" command. It shows a message and returns for an empty selection or a missing
// per-note right, and opens in mode 0.
void FromLibrary(const QString& noteId) {
    if (noteId.isEmpty()) {
        Prompt().Message(QStringLiteral("请先选择一张票据。"));
        return;
    }
    if (!HasRight("NOTE", "NOTEOPEN", noteId)) {
        Prompt().Message(QStringLiteral("您没有打开这张票据的权限。"));
        return;
    }
    // A stack window: exec() blocks until it closes, and the window is destroyed on return.
    CNotePrintWnd window(parentWindow());
    window.Context().mode = 0;
    if (!window.LoadNote(noteId))
        return;
    window.exec();
}

// The opener for the record and job lists. An outcome with opened still false means LoadNote
// failed, after its own message.
NotePrintOutcomeStruct FromRecords(const NotePrintOpenStruct& request) {
    NotePrintOutcomeStruct out;
    CNotePrintWnd window(parentWindow());
    NotePrintContextStruct& ctx = window.Context();
    ctx.mode = request.mode;
    // Only mode 4 carries the record id into the window's context; the other modes start with 0.
    ctx.recordId = request.mode == 4 ? request.recordId : 0;
    if (!window.LoadNote(request.noteId))
        return out;
    // This runs after LoadNote and before LoadContent, so the old record's content fills the old
    // template's parts. On a miss the current template stays and the user is told.
    if (request.useTemplateOfThen && request.recordId > 0 && !useTemplateOfThen(window, request.recordId))
        Prompt().Message(QStringLiteral("没有找到打印时的票据模板，使用当前模板。"));
    window.LoadContent(request.content);
    const int result = window.exec();
    // opened is set only after exec() returns, so a caller can tell a window that ran from one
    // that never loaded.
    out.opened = true;
    out.outcome = window.Outcome();
    out.recordId = window.RecordId();
    // Mode 7 hands the edited content back through the job store: the opener rewrites the job.
    if (request.mode == 7 && result == QDialog::Accepted && request.jobId > 0) {
        // A successful rewrite of the job's parts turns the outcome into 2. A failed one keeps the
        // window's own outcome and shows the job store's error text.
        CBaseOrderQuery jobs(PrintStoreKind::Jobs, &window.Flow().Env().Conn());
        if (jobs.RewriteParts(request.jobId, window.Flow().Parts()))
            out.outcome = 2;
        else
            Prompt().Message("保存打印任务失败：" + jobs.ErrorText(), IPrompt::DefaultCaption(),
                             PromptIcon::Error);
    }
    return out;
}

// The register's opener. The register sends values by its own keys, which the note's management
// scheme maps onto part names.
RegisterPrintOutcomeStruct FromRegister(const RegisterPrintRequestStruct& request) {
    RegisterPrintOutcomeStruct out;
    CNotePrintWnd window(parentWindow());
    NotePrintContextStruct& ctx = window.Context();
    ctx.mode = request.mode;
    ctx.manageId = request.manageId;
    if (!window.LoadNote(request.noteId))
        return out;
    QList<QPair<QString, QString>> content;
    CNoteManageAssistant scheme(&window.Flow().Env().Conn());
    // A key with no part in this note gives an empty name and is dropped, so the register may send
    // more values than the note has parts.
    for (auto it = request.values.cbegin(); it != request.values.cend(); ++it) {
        const QString part = scheme.PartForKey(request.noteId, it.key());
        if (!part.isEmpty())
            content << qMakePair(part, it.value());
    }
    window.LoadContent(content);
    window.exec();
    // Only outcome 1 counts as printed. printInfoId is the window's record id, 0 unless the flow
    // set one.
    out.printed = window.Outcome() == 1;
    out.printInfoId = window.RecordId();
    return out;
}

// Nothing is shown when the working file cannot be loaded; LoadWorkingFile has already shown its
// message.
void FromDesigner(QWidget* parent, const QString& noteId, const QString& workingFile) {
    CNotePrintWnd window(parent);
    window.Context().mode = 1;
    if (window.LoadWorkingFile(noteId, workingFile))
        window.exec();
}

void Install() {
    // Static so the pointer handed to the seams below stays valid for the rest of the program.
    static CApprovedNotesChooser approvals;
    CNoteDesigner::SetTestPrintHandler(FromDesigner);
    CNotePrintSeams::SetApprovals(&approvals);
    SetNotePrintOpener(FromRecords);
    CRegisterSeams::SetOpenPrint(FromRegister);
    // The library's note command, marked default and ordered 10 among the note commands.
    CUiRegistry::Instance().AddNoteCommand({.id = "print.open",
                                            .caption = "打开票据",
                                            .icon = "document-open",
                                            .run = FromLibrary, // the right is per note: checked there
                                            .isDefault = true,
                                            .order = 10});
}

} // namespace NotePrintOpen
