/*
 * Runs the user-facing void, restore, delete and clear actions on print records or print jobs.
 * Each action checks a right through the replaceable check, asks the user, and reads the record's
 * linkage rows. It then writes the store change, the follow-ups on linked journal and register
 * entries, and a log entry inside one transaction, committing only when every step succeeded.
 * Follow-up hooks come from the shared PrintLinkFollowUpsStruct instance and are skipped when
 * unset. A failed write ends in Fail, which shows the connection's error text.
 */
#include "print/PrintRecordFlow.h"

#include "account/ACLInfo.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/DbTransaction.h"
#include "platform/Prompt.h"
#include "print/BaseOrderQuery.h"
#include "print/PrintLinkFollowUps.h"
#include "print/PrintLogInfo.h"
#include "register/NoteLinkage.h"

// Holds the linkage rows of one record. A row counts as a journal link when its acctBookId is
// positive and as a register link when its manageId is positive.
struct CPrintRecordFlow::LinksStruct {
    QList<StuLinkInfo> rows;
    bool HasJournal() const {
        return std::any_of(rows.begin(), rows.end(), [](const StuLinkInfo& l) { return l.acctBookId > 0; });
    }
    bool HasRegister() const {
        return std::any_of(rows.begin(), rows.end(), [](const StuLinkInfo& l) { return l.manageId > 0; });
    }
};

// A null connection falls back to the account connection. The default right check asks HasRight
// for module NOTE.
CPrintRecordFlow::CPrintRecordFlow(PrintStoreKind kind, CAdoConnection* connection)
    : m_kind(kind), m_conn(connection ? connection : &AccountConnection()),
      m_right([](const QString& key, const QString& note) { return HasRight("NOTE", key, note); }) {}

// Shows the refusal text itself when the check fails, so callers only return Refused.
bool CPrintRecordFlow::Right(const QString& functionKey, const QString& noteId, const char* refusal) {
    if (m_right(functionKey, noteId))
        return true;
    Prompt().Message(QString::fromUtf8(refusal));
    return false;
}

// Matches linkage rows on the job id column for jobs and on the record id column otherwise. The
// result reports whether the query succeeded, not whether any rows were found.
bool CPrintRecordFlow::ReadLinks(int id, LinksStruct& links) {
    StuLinkInfo example;
    (m_kind == PrintStoreKind::Jobs ? example.printJobInfoId : example.printInfoId) = id;
    bool ok = false;
    links.rows = CNoteLinkage(m_conn).Query(example, &ok);
    return ok;
}

// With no journalMayChange hook nothing counts as locked. Otherwise one journal-linked row whose
// entry may not change blocks the whole flow.
bool CPrintRecordFlow::AnyJournalLocked(const LinksStruct& links) {
    const auto& mayChange = PrintLinkFollowUpsStruct::Instance().journalMayChange;
    if (!mayChange)
        return false;
    return std::any_of(links.rows.begin(), links.rows.end(), [&](const StuLinkInfo& l) {
        return l.acctBookId > 0 && !mayChange(*m_conn, l.acctBookId);
    });
}

// Always returns Failed after telling the user nothing changed, so every failed write path returns
// through here.
PrintFlowResult CPrintRecordFlow::Fail() {
    Prompt().Message(QStringLiteral("操作失败，数据没有改变。\n") + m_conn->ErrorText(),
                     IPrompt::DefaultCaption(), PromptIcon::Error);
    return PrintFlowResult::Failed;
}

// Steps run in a fixed order: record, right, confirmation, links, lock check, then the writes. A
// missing record or a non-positive id returns Nothing before any prompt.
PrintFlowResult CPrintRecordFlow::Void(int id) {
    CBaseOrderQuery store(m_kind, m_conn);
    PrintRecordStruct record;
    if (id <= 0 || !store.ReadRecord(id, record))
        return PrintFlowResult::Nothing;
    if (!Right("NOTEQUERYCANCEL", record.noteId, "您没有作废票据的权限。"))
        return PrintFlowResult::Refused;
    if (Prompt().Question("您确定要作废当前选择的票据吗？", PromptButtons::YesNo) != PromptAnswer::Yes)
        return PrintFlowResult::Refused;
    LinksStruct links;
    if (!ReadLinks(id, links))
        return Fail();
    if (AnyJournalLocked(links)) {
        Prompt().Message("关联的日记账已经过账或对账，因此不能作废相应的票据。");
        return PrintFlowResult::Refused;
    }
    // This notice only informs: the user has already confirmed, and the flow continues after it.
    if (links.HasJournal() && links.HasRegister())
        Prompt().Message("作废票据打印记录将自动删除关联的日记账并作废票据管理记录。");
    else if (links.HasJournal())
        Prompt().Message("作废票据打印记录将自动删除关联的日记账。");
    else if (links.HasRegister())
        Prompt().Message("作废票据打印记录将自动作废关联的票据管理记录。");

    const PrintLinkFollowUpsStruct& f = PrintLinkFollowUpsStruct::Instance();
    CDbTransaction trans(*m_conn);
    // Once ok turns false, short-circuiting skips every later step and the transaction is never
    // committed.
    bool ok = trans.IsActive() && store.Void(id);
    for (const StuLinkInfo& l : links.rows) {
        // The journal entry is canceled, not deleted, so that restoring the record brings it back.
        if (ok && l.acctBookId > 0 && f.journalCancel)
            ok = f.journalCancel(*m_conn, l.acctBookId);
        if (ok && l.manageId > 0 && f.setRegisterCancel)
            ok = f.setRegisterCancel(*m_conn, l.manageId, true);
    }
    // The log entry is written inside the same transaction, so a failed log write also keeps the
    // void from being committed.
    ok = ok && CPrintLogInfo(m_conn).Add(m_kind, PrintLogStruct::Void, id, record.noteId, record.noteName) &&
         trans.Commit();
    return ok ? PrintFlowResult::Done : Fail();
}

// Mirrors Void without the confirmation question. For each link it restores the journal entry and
// clears the register entry's cancel flag.
PrintFlowResult CPrintRecordFlow::Unvoid(int id) {
    CBaseOrderQuery store(m_kind, m_conn);
    PrintRecordStruct record;
    if (id <= 0 || !store.ReadRecord(id, record))
        return PrintFlowResult::Nothing;
    if (!Right("NOTEQUERYUNCANCEL", record.noteId, "您没有取消作废票据的权限。"))
        return PrintFlowResult::Refused;
    LinksStruct links;
    if (!ReadLinks(id, links))
        return Fail();
    if (AnyJournalLocked(links)) {
        Prompt().Message("关联的日记账已经过账或对账，不能删除。");
        return PrintFlowResult::Refused;
    }
    const PrintLinkFollowUpsStruct& f = PrintLinkFollowUpsStruct::Instance();
    CDbTransaction trans(*m_conn);
    bool ok = trans.IsActive() && store.Unvoid(id);
    for (const StuLinkInfo& l : links.rows) {
        if (ok && l.acctBookId > 0 && f.journalRestore)
            ok = f.journalRestore(*m_conn, l.acctBookId);
        if (ok && l.manageId > 0 && f.setRegisterCancel)
            ok = f.setRegisterCancel(*m_conn, l.manageId, false);
    }
    ok = ok &&
         CPrintLogInfo(m_conn).Add(m_kind, PrintLogStruct::Unvoid, id, record.noteId, record.noteName) &&
         trans.Commit();
    return ok ? PrintFlowResult::Done : Fail();
}

// The right is checked before existence, using an empty note id when the record could not be read.
// A user without the right therefore sees the refusal rather than the missing-record notice.
PrintFlowResult CPrintRecordFlow::Delete(int id) {
    CBaseOrderQuery store(m_kind, m_conn);
    PrintRecordStruct record;
    const bool exists = id > 0 && store.ReadRecord(id, record);
    if (!Right("NOTEQUERYDEL", record.noteId, "您没有删除票据记录的权限。"))
        return PrintFlowResult::Refused;
    if (!exists) {
        Prompt().Message("没有可删除的票据记录。");
        return PrintFlowResult::Nothing;
    }
    if (Prompt().Question("确定要删除票据记录吗？", PromptButtons::YesNo) != PromptAnswer::Yes)
        return PrintFlowResult::Refused;
    LinksStruct links;
    if (!ReadLinks(id, links))
        return Fail();
    CDbTransaction trans(*m_conn);
    bool ok = trans.IsActive() && store.DeleteRecord(id);
    CNoteLinkage linkage(m_conn);
    // Linkage rows are kept but detached: each copy has its link to this record zeroed and is
    // written back. Journal and register entries are not touched.
    for (StuLinkInfo l : links.rows) {
        (m_kind == PrintStoreKind::Jobs ? l.printJobInfoId : l.printInfoId) = 0;
        ok = ok && linkage.Update(l);
    }
    ok = ok &&
         CPrintLogInfo(m_conn).Add(m_kind, PrintLogStruct::Delete, id, record.noteId, record.noteName) &&
         trans.Commit();
    return ok ? PrintFlowResult::Done : Fail();
}

// Only user id 0 may clear, and no per-note right is consulted.
PrintFlowResult CPrintRecordFlow::Clear(const QString& noteId) {
    if (CurrentUserID() != 0) {
        Prompt().Message("您没有清空数据的权限,请以管理员用户身份登录后再试。");
        return PrintFlowResult::Refused;
    }
    const QString question =
        m_kind == PrintStoreKind::Jobs
            ? QStringLiteral("清空数据将导致该票据所有的批量打印记录被删除。请确定是否继续。")
            : QStringLiteral("清空数据将导致该票据所有的打印记录被删除。请确定是否继续。");
    if (Prompt().Question(question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return PrintFlowResult::Refused;
    const PrintTablesStruct t = PrintTablesStruct::Of(m_kind);
    const QString link =
        m_kind == PrintStoreKind::Jobs ? QStringLiteral("PrintJobInfoID") : QStringLiteral("PrintInfoID");
    // The note name for the log comes from the note's newest header row, by descending ID.
    const QString noteName = m_conn->QueryString(
        QStringLiteral("SELECT NoteName FROM %1 WHERE NoteID = ? ORDER BY ID DESC").arg(t.info), {noteId});
    CDbTransaction trans(*m_conn);
    // Linkage rows are detached first, while the note's header rows still exist for the subquery;
    // only then are the note's records deleted.
    const bool ok =
        trans.IsActive() &&
        m_conn->Execute(
            QStringLiteral("UPDATE CN_NoteLinkage SET %1 = 0 WHERE %1 IN (SELECT ID FROM %2 WHERE "
                           "NoteID = ?)")
                .arg(link, t.info),
            {noteId}) &&
        CBaseOrderQuery(m_kind, m_conn).DeleteNoteRecords(noteId) &&
        CPrintLogInfo(m_conn).Add(m_kind, PrintLogStruct::Clear, 0, noteId, noteName) && trans.Commit();
    return ok ? PrintFlowResult::Done : Fail();
}
