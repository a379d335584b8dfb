/*
 * Writes what a print or save leaves in the database, with the steps chosen by the window's mode.
 * Mode 0 saves the record, new base-data rows, the register entry, their link row and a journal
 * entry, then offers the next number. Mode 2 only saves the record. Modes 4 and 8 rewrite an
 * existing record's parts and update its register entry. A failed write is reported through failed
 * and stops the mode, while earlier writes stay in place.
 */
#include "print/NotePrintBookkeeping.h"

#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"
#include "print/BaseOrderQuery.h"
#include "print/NoteBaseDataSave.h"
#include "print/NotePartValues.h"
#include "print/NotePrintFill.h"
#include "print/NotePrintFlow.h"
#include "print/NotePrintRegister.h"
#include "print/NotePrintSeams.h"
#include "print/PrintTemplateStore.h"
#include "register/NoteLinkage.h"
#include "register/NoteScheme.h"

namespace {
// Shows WHAT followed by the error text as an error message.
void failed(const QString& what, const QString& error) {
    Prompt().Message(what + error, IPrompt::DefaultCaption(), PromptIcon::Error);
}
} // namespace

CNotePrintBookkeeping::CNotePrintBookkeeping(CNotePrintFlow& flow, CFormex& formex,
                                             NotePrintContextStruct& context)
    : m_flow(flow), m_formex(formex), m_ctx(context) {}

bool CNotePrintBookkeeping::Run() {
    switch (m_ctx.mode) {
    case 0:
        return Mode0();
    case 2:
        return Mode2();
    case 4:
        return Mode4();
    case 8:
        return Mode8();
    default:
        return true; // the designer, the scheme editors and the browsers record nothing
    }
}

int CNotePrintBookkeeping::SaveRecord() {
    // askToSave 0 means the user is asked first. A No returns 0 without writing anything and
    // leaves m_ctx.recordId as it was.
    if (m_ctx.askToSave == 0 &&
        Prompt().Question(QStringLiteral("是否保存此次打印记录?"), PromptButtons::YesNo) != PromptAnswer::Yes)
        return 0;
    PrintRecordStruct r = m_flow.Header();
    // The printer settings actually used replace whatever the flow's header held for these fields.
    const PrinterParamStruct& p = m_flow.UsedParams();
    r.driverName = p.driverName;
    r.printDevice = p.printerName;
    r.printOrient = p.printOrient;
    r.printX = p.printX;
    r.printY = p.printY;
    r.paperMode = p.paperMode;
    r.paperName = p.paperName;
    r.paperSize = p.paperSize;
    r.paperAlign = p.paperAlign;
    r.printType = p.printType;
    CAdoConnection& db = m_flow.Env().Conn();
    // The template is kept only when bytes were loaded; the record refers to it by the hash that
    // Keep returns.
    if (!m_ctx.templateBytes.isEmpty())
        r.templateHash = CPrintTemplateStore(&db).Keep(m_ctx.noteId, m_ctx.templateBytes);
    r.parts = m_flow.Parts();
    CBaseOrderQuery store(PrintStoreKind::Records, &db);
    const int id = store.AddRecord(r);
    // An ID of 0 or below from AddRecord counts as failure, so -1 stays distinct from the 0 of a
    // declined save.
    if (id <= 0) {
        failed(QStringLiteral("保存打印记录失败："), store.ErrorText());
        return -1;
    }
    m_ctx.recordId = id;
    return id;
}

bool CNotePrintBookkeeping::Link(int manageId, int recordId) {
    // With neither ID there is nothing to link, and that counts as success.
    if (manageId <= 0 && recordId <= 0)
        return true;
    if (CNoteLinkage(&m_flow.Env().Conn()).Insert({0, manageId, recordId, 0, 0}) > 0)
        return true;
    failed(QStringLiteral("保存票据关联失败："), m_flow.Env().Conn().ErrorText());
    return false;
}

bool CNotePrintBookkeeping::Mode0() {
    const int recordId = SaveRecord();
    // Only a failure stops here. A declined save (0) still goes on to the register and journal
    // steps, with recordId 0.
    if (recordId < 0)
        return false;
    CAdoConnection& db = m_flow.Env().Conn();
    // The base-data save's result is ignored, so its failure does not stop the bookkeeping.
    CNoteBaseDataSave(m_formex, db).Run();
    CNotePrintRegister reg(db, m_ctx.noteId);
    reg.UseScheme(m_flow.Scheme());
    const QDateTime now = m_flow.Env().now ? m_flow.Env().now() : QDateTime::currentDateTime();
    const int manageId = reg.Use(m_formex, m_flow.Env().userName, now);
    // A negative ID means failure. An ID of 0 passes through and matters only to the link row and
    // the journal request below.
    if (manageId < 0) {
        failed(QStringLiteral("登记票据领用失败："), reg.ErrorText());
        return false;
    }
    int linkId = 0;
    // The link row is written here rather than through Link, because its ID is needed later to add
    // the journal entry to it.
    if (manageId > 0 || recordId > 0) {
        linkId = CNoteLinkage(&db).Insert({0, manageId, recordId, 0, 0});
        if (linkId <= 0) {
            failed(QStringLiteral("保存票据关联失败："), db.ErrorText());
            return false;
        }
    }
    INotePrintJournal* journal = CNotePrintSeams::Journal();
    const CNoteScheme journalScheme =
        !m_ctx.noJournal && journal ? CNoteScheme::Read(db, m_ctx.noteId, 1) : CNoteScheme();
    if (!journalScheme.Mappings().isEmpty()) {
        NoteJournalRequestStruct request{m_ctx.noteId, m_ctx.noteName, recordId, manageId, {}};
        for (const NoteRelateStruct& m : journalScheme.Mappings())
            request.values.insert(m.keyValue, NotePartValues::StoredByName(m_formex, m.partName));
        const int acctBookId = journal->MakeEntry(request);
        // The journal entry is added to the link row only when both the entry and the row exist.
        if (acctBookId > 0 && linkId > 0)
            CNoteLinkage(&db).Update({linkId, manageId, recordId, acctBookId, 0});
    }
    // Runs after the register step, so the number just used is already an entry and can be
    // replaced.
    OfferNextNumber();
    RecordActivity();
    return true;
}

bool CNotePrintBookkeeping::Mode2() {
    return SaveRecord() >= 0;
}

bool CNotePrintBookkeeping::Mode4() {
    if (m_ctx.recordId <= 0)
        return true; // a reprint that leaves the records as they are
    CAdoConnection& db = m_flow.Env().Conn();
    CBaseOrderQuery store(PrintStoreKind::Records, &db);
    if (!store.RewriteParts(m_ctx.recordId, m_flow.Parts())) {
        failed(QStringLiteral("保存打印记录失败："), store.ErrorText());
        return false;
    }
    StuLinkInfo example;
    example.printInfoId = m_ctx.recordId;
    int manageId = 0;
    // When several link rows name the record, the last one that has a register entry wins.
    for (const StuLinkInfo& l : CNoteLinkage(&db).Query(example))
        if (l.manageId > 0)
            manageId = l.manageId;
    if (manageId <= 0)
        return true;
    // Declining the update is not a failure: the rewritten record stands and the step returns
    // true.
    if (Prompt().Question(
            QStringLiteral("此打印信息是“票据管理”中的票据领用(或预开支票)票据打印的信息\n是否同时更新"
                           "“票据管理”领用(或预开支票)票据的信息?"),
            PromptButtons::OkCancel) != PromptAnswer::Ok)
        return true;
    CNotePrintRegister reg(db, m_ctx.noteId);
    reg.UseScheme(m_flow.Scheme());
    if (!reg.Update(manageId, m_formex)) {
        failed(QStringLiteral("更新票据管理失败："), reg.ErrorText());
        return false;
    }
    StuLinkInfo byEntry;
    byEntry.manageId = manageId;
    INotePrintJournal* journal = CNotePrintSeams::Journal();
    // A repost is offered only when a journal seam exists and a link row of the entry already
    // holds an account-book entry. The result of Repost is not checked.
    if (journal && !CNoteLinkage(&db).QueryPresent(byEntry, CNoteLinkage::AcctBook).isEmpty() &&
        Prompt().Question(
            QStringLiteral("此票据中的信息是“票据管理”的票据领用(或预开支票)的\n票据信息，并且已记过账，"
                           "您确认重新记账？"),
            PromptButtons::YesNo) == PromptAnswer::Yes) {
        NoteJournalRequestStruct request{m_ctx.noteId, m_ctx.noteName, m_ctx.recordId, manageId, {}};
        for (const NoteRelateStruct& m : CNoteScheme::Read(db, m_ctx.noteId, 1).Mappings())
            request.values.insert(m.keyValue, NotePartValues::StoredByName(m_formex, m.partName));
        journal->Repost(manageId, request);
    }
    return true;
}

bool CNotePrintBookkeeping::Mode8() {
    CAdoConnection& db = m_flow.Env().Conn();
    CNotePrintRegister reg(db, m_ctx.noteId);
    reg.UseScheme(m_flow.Scheme());
    // With no register entry in the context, the register update is skipped.
    if (m_ctx.manageId > 0 && !reg.Update(m_ctx.manageId, m_formex)) {
        failed(QStringLiteral("更新票据管理失败："), reg.ErrorText());
        return false;
    }
    if (m_ctx.recordId > 0) {
        CBaseOrderQuery store(PrintStoreKind::Records, &db);
        if (!store.RewriteParts(m_ctx.recordId, m_flow.Parts())) {
            failed(QStringLiteral("保存打印记录失败："), store.ErrorText());
            return false;
        }
    } else {
        const int id = SaveRecord();
        // A declined save (0) skips the link and still succeeds. A new record is linked to the
        // context's entry even when that entry is 0.
        if (id < 0 || (id > 0 && !Link(m_ctx.manageId, id)))
            return false;
    }
    RecordActivity();
    return true;
}

void CNotePrintBookkeeping::RecordActivity() {
    if (INotePrintJournal* journal = CNotePrintSeams::Journal())
        journal->RecordPrintActivity(m_flow.Env().now ? m_flow.Env().now() : QDateTime::currentDateTime());
}

void CNotePrintBookkeeping::OfferNextNumber() {
    // The number just used is spent: the part shows the next unused one (or stays as typed without a
    // register).
    CAdoConnection& db = m_flow.Env().Conn();
    const QString name = m_flow.Scheme().PartFor(QStringLiteral("NoteNumber"));
    const int part = name.isEmpty() ? 0 : m_formex.FindPartByName(name);
    // The part is cleared only when its text is the number of a register entry. FillNoteNumbers
    // fills only an empty part, so the clearing is what lets the first unused number in.
    if (part <= 0 || CNotePrintRegister(db, m_ctx.noteId).EntryOfNumber(m_formex.GetPartText(part)) <= 0)
        return;
    m_formex.SetPartText(part, QString());
    CNotePrintFill(m_formex, m_ctx, m_flow.Env()).FillNoteNumbers();
}
