/*
 * Records what a batch run leaves behind for its printed jobs. Run builds one print record per
 * book, with the template hash kept once per note and the print time cut to the second, and
 * inserts them with a single call. Then, inside one transaction, ExistingLinks reads the jobs'
 * link rows and UseAndLink registers the number's use and writes each link row. Outside that
 * transaction, Journal makes the entries, and finally the printed jobs are deleted. m_templateHash
 * and m_numberMapped cache per-note answers for the object's life, while m_jobLinks is rebuilt on
 * each Run and must be read before UseAndLink.
 */
#include "print/BatchPrintBooks.h"

#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbTransaction.h"
#include "platform/Prompt.h"
#include "print/BatchPrintRecords.h"
#include "print/NotePartValues.h"
#include "print/NotePrintFlow.h"
#include "print/NotePrintRegister.h"
#include "print/NotePrintSeams.h"
#include "print/PrintTemplateStore.h"
#include "register/NoteLinkage.h"
#include "register/NoteRelateExtInfo.h"

namespace {
void failed(const QString& what, const QString& error) {
    Prompt().Message(what + error, IPrompt::DefaultCaption(), PromptIcon::Error);
}
} // namespace

// Only a reference to ENV is kept, so the environment has to outlive this object.
CBatchPrintBooks::CBatchPrintBooks(const NotePrintEnvStruct& env) : m_env(env) {}

// Without a computed password the job's stored rows are the parts; otherwise they are worked out
// again from the filled document the run printed, so that document must still be held.
QList<PrintPartStruct> CBatchPrintBooks::Parts(const BatchPrintBookStruct& book) {
    if (!book.passwordComputed)
        return book.job->rows;
    // A password computed for this print is stored sealed, as a single print stores it.
    CFormex formex;
    formex.SetDocument(*book.doc);
    NotePrintContextStruct ctx = *book.note;
    return CNotePrintFlow(formex, ctx, m_env).Parts();
}

bool CBatchPrintBooks::Run(const QList<BatchPrintBookStruct>& books, QMap<int, int>& recordIds) {
    CAdoConnection& db = m_env.Conn();
    const QDateTime now = m_env.now ? m_env.now() : QDateTime::currentDateTime();
    // Milliseconds are dropped so every record of the run carries the same second: 10:15:42.873
    // becomes 10:15:42.
    const QDateTime second(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    QList<PrintRecordStruct> records;
    for (const BatchPrintBookStruct& b : books) {
        const QString noteId = b.note->noteId;
        // Each note's template is kept once per object; a note without template bytes gets an
        // empty hash and never reaches the store.
        if (!m_templateHash.contains(noteId))
            m_templateHash.insert(noteId, b.note->templateBytes.isEmpty()
                                              ? QString()
                                              : CPrintTemplateStore(&db).Keep(noteId, b.note->templateBytes));
        PrintRecordStruct r;
        r.userId = m_env.userId;
        r.userName = m_env.userName;
        r.noteId = noteId;
        r.noteName = b.note->noteName;
        r.printTime = second;
        r.hostName = m_env.hostName;
        const PrinterParamStruct& p = *b.params;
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
        r.templateHash = m_templateHash.value(noteId);
        r.parts = Parts(b);
        records << r;
    }
    // ids[i] is taken below as the record of books[i], so the insert is relied on to return one id
    // per record, in order; any other count ends the run before RECORDIDS, links or deletion are
    // touched.
    const QList<int> ids = CBatchPrintRecords(db).Insert(records);
    if (ids.size() != books.size()) {
        // The jobs stay: printed without a record, they are there to be seen and dealt with.
        failed(QStringLiteral("保存打印记录失败："), db.ErrorText());
        return false;
    }
    bool ok = true;
    QList<int> jobIds;
    QList<StuLinkInfo> links;
    {
        // The register uses and link rows go in together: one commit instead of one per row.
        CDbTransaction trans(db);
        ExistingLinks(books);
        for (int i = 0; i < books.size(); ++i) {
            recordIds.insert(books[i].job->id, ids[i]);
            jobIds << books[i].job->id;
            StuLinkInfo link;
            // The call comes before && ok so every job is linked even after an earlier one failed;
            // ok only remembers that something did.
            ok = UseAndLink(books[i], ids[i], link) && ok;
            links << link;
        }
        if (trans.IsActive() && !trans.Commit()) {
            failed(QStringLiteral("保存票据关联失败："), db.ErrorText());
            ok = false;
        }
    }
    // The journal entries ask the user for rules and accounts (once per note): outside any transaction.
    NoteJournalRunStruct journalRun;
    // links[i] belongs to books[i]; only a job whose link row has an id gets a journal entry.
    for (int i = 0; i < books.size(); ++i)
        if (links[i].id > 0)
            Journal(books[i], links[i], journalRun);
    if (journalRun.made > 0)
        Prompt().Message(QStringLiteral("制单成功。"));
    // Printed jobs are deleted even when links failed; only a failed deletion ends the run early
    // with false.
    if (!CPrintJobInfo(&db).DeletePrinted(jobIds)) {
        failed(QStringLiteral("删除已打印的打印任务失败："), db.ErrorText());
        return false;
    }
    if (INotePrintJournal* journal = CNotePrintSeams::Journal())
        journal->RecordPrintActivity(now);
    return ok;
}

bool CBatchPrintBooks::UseAndLink(const BatchPrintBookStruct& b, int recordId, StuLinkInfo& link) {
    CAdoConnection& db = m_env.Conn();
    const QString noteId = b.note->noteId;
    // Without a register number part no register entry can be the note's: nothing to ask per job.
    if (!m_numberMapped.contains(noteId))
        m_numberMapped.insert(
            noteId, !CNoteRelateExtInfo(0, &db).PartForKey(noteId, QStringLiteral("NoteNumber")).isEmpty());
    // manageId stays 0 when no number part is mapped; a negative result from the register is a
    // failure, and a positive one replaces the link's own.
    int manageId = 0;
    if (m_numberMapped.value(noteId)) {
        CFormex formex;
        formex.SetDocument(*b.doc);
        CNotePrintRegister reg(db, noteId);
        manageId = reg.Use(formex, m_env.userName, m_env.now ? m_env.now() : QDateTime::currentDateTime());
        if (manageId < 0) {
            failed(QStringLiteral("登记票据领用失败："), reg.ErrorText());
            return false;
        }
    }
    // A pre-issued job already has the link row of its register entry: it gains the record.
    CNoteLinkage links(&db);
    link = m_jobLinks.value(b.job->id);
    if (manageId > 0)
        link.manageId = manageId;
    link.printInfoId = recordId;
    // A job with no existing row gets a default link from value() and is inserted; an insert id of
    // 0 or less counts as failure, and the id is cleared so Run gives the job no journal entry.
    if (link.id > 0 ? !links.Update(link) : (link.id = links.Insert(link)) <= 0) {
        link.id = 0;
        failed(QStringLiteral("保存票据关联失败："), db.ErrorText());
        return false;
    }
    return true;
}

void CBatchPrintBooks::ExistingLinks(const QList<BatchPrintBookStruct>& books) {
    m_jobLinks.clear();
    // Ids go in sets of 500 placeholders per query: 1,200 books make queries of 500, 500 and 200.
    constexpr int kIdsPerQuery = 500;
    for (int from = 0; from < books.size(); from += kIdsPerQuery) {
        QStringList marks;
        QVariantList ids;
        for (int i = from; i < qMin(int(books.size()), from + kIdsPerQuery); ++i) {
            marks << QStringLiteral("?");
            ids << books[i].job->id;
        }
        CAdoRecordSet rs(&m_env.Conn());
        if (!rs.Open("SELECT ID,ManageID,PrintInfoID,AcctBookID,PrintJobInfoID FROM CN_NoteLinkage WHERE "
                     "PrintJobInfoID IN (" +
                         marks.join(',') + ") ORDER BY ID",
                     ids))
            continue; // unread: those jobs get a link row of their own
        for (; !rs.IsEOF(); rs.MoveNext()) {
            StuLinkInfo l;
            rs.GetValue("ID", l.id);
            rs.GetValue("ManageID", l.manageId);
            rs.GetValue("PrintInfoID", l.printInfoId);
            rs.GetValue("AcctBookID", l.acctBookId);
            rs.GetValue("PrintJobInfoID", l.printJobInfoId);
            // Rows come in ID order and the first wins, so a job with several link rows keeps its
            // lowest ID.
            if (!m_jobLinks.contains(l.printJobInfoId))
                m_jobLinks.insert(l.printJobInfoId, l);
        }
    }
}

void CBatchPrintBooks::Journal(const BatchPrintBookStruct& b, StuLinkInfo link, NoteJournalRunStruct& run) {
    CAdoConnection& db = m_env.Conn();
    const QString noteId = b.note->noteId;
    INotePrintJournal* journal = CNotePrintSeams::Journal();
    if (!journal || !CNoteRelateExtInfo(1, &db).HasScheme(noteId))
        return;
    NoteJournalRequestStruct request{noteId, b.note->noteName, link.printInfoId, link.manageId, {}, &run};
    for (const NoteRelateStruct& m : CNoteRelateExtInfo(1, &db).List(noteId))
        request.values.insert(m.keyValue, b.job->Value(m.partName));
    // A positive account book id is stored in this copy of the link and written back to its row.
    const int acctBookId = journal->MakeEntry(request);
    if (acctBookId > 0) {
        link.acctBookId = acctBookId;
        CNoteLinkage(&db).Update(link);
    }
}
