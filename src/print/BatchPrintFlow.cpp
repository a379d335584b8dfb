/*
 * Drives a batch print without widgets. Run clears its state, checks copies, rights and limits,
 * loads each note with its jobs and finds parameters. After the paper prompt it walks
 * CPrintJobOrder's pages: each job is filled and given its password once, and its pages go into a
 * spool job that stays open across notes unless the paper or target changes. EndSpool moves a
 * finished spool job's pages to m_printedPages or marks their jobs failed. Book then hands the
 * jobs with a printed page and none failed to CBatchPrintBooks. Preview draws the same order as
 * images. m_formex points at Run's local engine and is valid only inside Run.
 */
#include "print/BatchPrintFlow.h"

#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "note/NoteInfo.h"
#include "note/NoteScratch.h"
#include "note/PrintParamInfo.h"
#include "note/PrinterInfo.h"
#include "platform/Prompt.h"
#include "print/BatchPrintBooks.h"
#include "print/NotePasswordStep.h"
#include "print/NotePrintLoader.h"
#include "print/PrintJobOrder.h"
#include "register/NoteRelateExtInfo.h"

#include <QFileInfo>
#include <cmath>

namespace {
// A job passes the limit when it exceeds it by no more than this.
constexpr double kTolerance = 0.000001;

// The question PasswordFailed asks in Ask mode; its Yes, No and Cancel are handled there.
const char* kPasswordFailure =
    "通过密码器生成支付密码失败，当前票据将不会被打印，以后票据如果生成支付密码失败，仍不被打印。\n"
    "选择“是”：以后生成支付密码失败时仍然显示此提示；\n"
    "选择“否”：以后生成支付密码失败的票据直接跳过，不再提示；\n"
    "选择“取消”：停止批量打印。";

QString printFailure(int rc, const QString& detail) {
    QString text;
    switch (rc) {
    case CBillPrinter::BadParameters:
        text = QStringLiteral("打印参数错误。");
        break;
    case CBillPrinter::PaperNotSupported:
        text = QStringLiteral("该打印机不支持当前票据尺寸的自定义纸张。");
        break;
    case CBillPrinter::PrinterError:
        text = QStringLiteral("打印机错误。");
        break;
    default:
        text = QStringLiteral("票据内容不能打印。");
        break;
    }
    // The engine's own detail, when there is one, follows the message after a space.
    return detail.isEmpty() ? text : text + ' ' + detail;
}

// The amount of a job: the value of the part the register scheme maps to Money.
bool jobAmount(const CPrintJobInfo::StuPrintJobList& job, const QString& moneyPart, double& amount) {
    // False only when no money part is mapped; a value that does not parse counts as 0 and still
    // returns true, so an empty amount passes any non-negative limit.
    if (moneyPart.isEmpty())
        return false;
    bool ok = false;
    amount = job.Value(moneyPart).toDouble(&ok);
    if (!ok)
        amount = 0; // an empty amount is no amount at all
    return true;
}
} // namespace

CBatchPrintFlow::CBatchPrintFlow(NotePrintEnvStruct env) : m_env(std::move(env)) {}

double CBatchPrintFlow::PageOffsetY(const PrinterParamStruct& params, int pageInSpool) {
    if (params.printType != PrinterParamStruct::Continuous)
        return params.printY;
    // Continuous paper: printY 5, microAdjust 3 and the fifth page (4) give 5 + 4 × 3 × 0.1 = 6.2.
    return params.printY + pageInSpool * params.microAdjust * 0.1;
}

bool CBatchPrintFlow::CheckRights(const QList<BatchPrintNoteStruct>& notes) {
    // Without a rights hook every note may print; otherwise the first refused note ends the check,
    // named by its note name when GetNote returns 0 and by its id otherwise.
    if (!m_env.hasRight)
        return true;
    for (const BatchPrintNoteStruct& n : notes) {
        if (m_env.hasRight("NOTE", "NOTEBATCHPRINT", n.noteId))
            continue;
        CNoteInfo::NoteStruct note;
        const QString name = CNoteInfo(&m_env.Conn()).GetNote(n.noteId, note) == 0 ? note.noteName : n.noteId;
        Prompt().Message(QStringLiteral("您没有批量打印票据【%1】的权限。").arg(name));
        return false;
    }
    return true;
}

bool CBatchPrintFlow::CheckLimits(const QList<BatchPrintNoteStruct>& notes, int* refused) {
    if (refused)
        *refused = 0;
    CPrintJobInfo store(&m_env.Conn());
    for (const BatchPrintNoteStruct& n : notes) {
        // A negative limit, which is also the value when no limit hook is set, means the note has
        // no limit.
        const double limit = m_env.noteLimit ? m_env.noteLimit(n.noteId) : -1;
        if (limit < 0)
            continue;
        const QString money = CNoteRelateExtInfo(0, &m_env.Conn()).PartForKey(n.noteId, "Money");
        if (money.isEmpty()) {
            // A limit with nothing to measure it against would let any amount through.
            Prompt().Message(QStringLiteral("没有找到该票据的金额部件，请在管理方案中设置出票金额部件。"));
            return false;
        }
        bool ok = false;
        for (const CPrintJobInfo::StuPrintJobList& job : store.ReadMany(n.jobIds, &ok)) {
            double amount = 0;
            jobAmount(job, money, amount);
            // Compared in units of 1e-9 after rounding: with limit 1000, an amount of 1000.0000005
            // is 500 units over against a tolerance of 1000 and passes, while 1000.01 is refused.
            if (std::llround((amount - limit) * 1e9) <= std::llround(kTolerance * 1e9))
                continue;
            if (refused)
                *refused = job.id;
            Prompt().Message(QString::asprintf("您的开票限额为%.2f，请重新填写金额。", limit));
            return false;
        }
        // A failed read is reported only after the jobs that were returned were checked, so a
        // refusal among them comes first.
        if (!ok) {
            Prompt().Message("读取打印任务失败：" + store.ErrorText(), IPrompt::DefaultCaption(),
                             PromptIcon::Error);
            return false;
        }
    }
    return true;
}

int CBatchPrintFlow::LookUpParams(const QString& noteId, int printType, bool sideways, const QString& printer,
                                  PrinterParamStruct& record) {
    CPrintParamInfo params(&m_env.Conn());
    const QString fallback = m_env.defaultPrinter ? m_env.defaultPrinter() : QString();
    const QString driver = m_env.driverOf && !fallback.isEmpty() ? m_env.driverOf(fallback) : QString();
    // First the note's setup on this host, with the default printer and its driver as fallback; a
    // second lookup by printer key follows only when another printer or orientation is wanted.
    int step = params.FindNoteSetupParam(noteId, m_env.hostName, printType, record, fallback, driver);
    const int orient = sideways ? PrintParamsStruct::Sideways : PrintParamsStruct::Upright;
    const QString wanted = printer.isEmpty() ? record.printerName : printer;
    if (wanted != record.printerName || record.printOrient != orient) {
        PrinterParamKeyStruct key;
        key.printerName = wanted;
        key.driverName = m_env.driverOf && !wanted.isEmpty() ? m_env.driverOf(wanted) : QString();
        key.noteId = noteId;
        key.hostName = m_env.hostName;
        key.osVer = CPrinterInfo::GetOSVer();
        key.printType = printType;
        key.printOrient = orient;
        step = params.FindPrinterParam(key, record);
        // Nothing stored for that key: the reset values stay but carry the wanted printer and
        // driver names.
        if (step < 0) {
            record.printerName = key.printerName;
            record.driverName = key.driverName;
        }
    }
    // Type and orientation are always forced to the request, whichever lookup filled RECORD; the
    // returned step is that of the last lookup.
    record.printType = printType;
    record.printOrient = orient;
    return step;
}

bool CBatchPrintFlow::LoadNotes(const QList<BatchPrintNoteStruct>& notes, const BatchPrintOptionsStruct&) {
    CPrintJobInfo store(&m_env.Conn());
    for (const BatchPrintNoteStruct& n : notes) {
        NoteStateStruct state;
        CFormex formex;
        // The first note that cannot be loaded ends the load; m_notes is only appended to, so
        // callers clear it first.
        if (!NotePrintLoader::Load(n.noteId, NoteScratch::kPartList, m_env, state.ctx, formex))
            return false;
        state.doc = formex.Document();
        bool ok = false;
        state.jobs = store.ReadMany(n.jobIds, &ok);
        if (!ok) {
            Prompt().Message("读取打印任务失败：" + store.ErrorText(), IPrompt::DefaultCaption(),
                             PromptIcon::Error);
            return false;
        }
        // A job deleted meanwhile, or one of another note, is not printed here.
        QList<CPrintJobInfo::StuPrintJobList> own;
        for (const CPrintJobInfo::StuPrintJobList& job : state.jobs) {
            if (job.noteId == n.noteId)
                own << job;
            else
                m_result.skipped.insert(job.id, QStringLiteral("不是该票据的打印任务"));
        }
        // Ids asked for but not returned by ReadMany are marked as missing jobs.
        for (int id : n.jobIds) {
            const bool found =
                std::any_of(state.jobs.cbegin(), state.jobs.cend(),
                            [id](const CPrintJobInfo::StuPrintJobList& j) { return j.id == id; });
            if (!found)
                m_result.skipped.insert(id, QStringLiteral("打印任务不存在"));
        }
        state.jobs = own;
        // Kept so Run holds on to the filled note for the books, which register the number's use
        // from it.
        state.booksReadFilled = !CNoteRelateExtInfo(0, &m_env.Conn())
                                     .PartForKey(n.noteId, QStringLiteral("NoteNumber"))
                                     .isEmpty();
        m_notes << state;
    }
    return true;
}

bool CBatchPrintFlow::PrepareParams(const BatchPrintOptionsStruct& options) {
    for (NoteStateStruct& n : m_notes) {
        const int step =
            LookUpParams(n.ctx.noteId, options.printType, options.sideways, options.printer, n.params);
        if (step >= 0)
            continue;
        Prompt().Message(QStringLiteral("没有找到打印参数，请先设置。"));
        // Without stored parameters the setup hook must supply them; no hook or a cancelled setup
        // aborts the run, and the dialog's print type is then replaced by the run's.
        if (!m_env.printSetup || !m_env.printSetup(n.ctx.noteId, n.params))
            return false;
        n.params.printType = options.printType;
    }
    return true;
}

BatchPrintResultStruct CBatchPrintFlow::Run(const QList<BatchPrintNoteStruct>& notes,
                                            const BatchPrintOptionsStruct& options) {
    m_options = options;
    m_result = BatchPrintResultStruct();
    // Refused until the paper prompt is answered Ok; from then on Done unless the run is stopped.
    m_result.outcome = BatchPrintResultStruct::Refused;
    m_notes.clear();
    m_filled.clear();
    m_failed.clear();
    m_printedPages.clear();
    m_askPassword = options.onPasswordFailure == BatchPasswordFailure::Ask;
    // The first spool job into a PDF writes the target itself; EndSpool names the later ones.
    m_nextPdf = options.pdfTarget;
    if (options.copies < 1) {
        Prompt().Message(QStringLiteral("副本份数错误。"));
        return m_result;
    }
    // Short-circuit order: rights, then limits (which may set refusedJobId), then loading, then
    // parameters.
    if (!CheckRights(notes) || !CheckLimits(notes, &m_result.refusedJobId) || !LoadNotes(notes, options) ||
        !PrepareParams(options))
        return m_result;
    if (Prompt().Question(QStringLiteral("请装好纸张，按确定后开始打印。"), PromptButtons::OkCancel) !=
        PromptAnswer::Ok)
        return m_result;
    m_result.outcome = BatchPrintResultStruct::Done;

    // jobsPerNote follows m_notes, so a page's note is an index into m_notes.
    QList<QList<int>> jobsPerNote;
    for (const NoteStateStruct& n : m_notes) {
        QList<int> ids;
        for (const CPrintJobInfo::StuPrintJobList& j : n.jobs)
            ids << j.id;
        jobsPerNote << ids;
    }
    CFormex formex;
    m_formex = &formex;
    int currentNote = -1;
    bool stop = false;
    const QList<PrintJobPageStruct> pages =
        CPrintJobOrder::Pages(jobsPerNote, options.copies, options.collate, options.interleave);
    // Later copies overwrite earlier ones, so each job maps to the index of its very last page in
    // the order.
    QHash<int, int> lastPage; // job -> index of its last page
    for (int i = 0; i < pages.size(); ++i)
        lastPage.insert(pages[i].jobId, i);
    for (int pageIndex = 0; pageIndex < pages.size(); ++pageIndex) {
        const PrintJobPageStruct& page = pages[pageIndex];
        const NoteStateStruct& note = m_notes[page.note];
        if (page.note != currentNote && currentNote >= 0) {
            // With a paper reminder every note change closes the spool job so the paper can be
            // changed; otherwise only a change of target does. With a PDF target, SpoolTarget
            // ignores the printer, so notes then share one file.
            if (m_spoolOpen &&
                (options.paperReminder || SpoolTarget(note.params.printerName) != m_spoolTarget))
                EndSpool();
            if (options.paperReminder &&
                Prompt().Question(
                    QStringLiteral("请换上票据【%1】的纸张，按确定后继续打印。").arg(note.ctx.noteName),
                    PromptButtons::OkCancel) != PromptAnswer::Ok) {
                m_result.outcome = BatchPrintResultStruct::Stopped;
                break;
            }
        }
        currentNote = page.note;
        // A job that failed or was skipped loses its remaining pages and copies too.
        if (m_failed.contains(page.jobId) || m_result.skipped.contains(page.jobId))
            continue;
        const auto job =
            std::find_if(note.jobs.cbegin(), note.jobs.cend(),
                         [&](const CPrintJobInfo::StuPrintJobList& j) { return j.id == page.jobId; });
        // A job is filled on its first page only; a fill failure skips the job unless STOP was
        // set.
        if (!m_filled.contains(page.jobId) && !Fill(page.note, *job, &stop)) {
            if (stop) {
                m_result.outcome = BatchPrintResultStruct::Stopped;
                break;
            }
            continue;
        }
        formex.SetDocument(m_filled[page.jobId].doc);
        // The spool job opens on the first printable page and fixes its target for every page it
        // takes.
        if (!m_spoolOpen) {
            formex.BeginBatchPrint();
            m_spoolOpen = true;
            m_spoolTarget = SpoolTarget(note.params.printerName);
            m_spoolPages.clear();
        }
        const PrinterParamStruct& p = note.params;
        // The page's index in the open spool job drives the continuous-paper offset.
        const int rc = formex.PrintBillToBatch(m_spoolTarget, p.printOrient, p.printX,
                                               PageOffsetY(p, int(m_spoolPages.size())), p.paperMode,
                                               p.paperAlign, p.paperSize);
        if (rc == CBillPrinter::Printed) {
            m_spoolPages << page.jobId;
        } else {
            // A single failed page fails its job, so its other pages are skipped and Book leaves
            // it out.
            m_failed.insert(page.jobId);
            m_result.skipped.insert(page.jobId, printFailure(rc, formex.LastError()));
        }
        // One filled note at a time, unless the books read it again: a run of thousands of jobs would
        // otherwise hold them all, and the spool job's buffers would keep landing on fresh memory.
        FilledStruct& filled = m_filled[page.jobId];
        // booksReadFilled and passwordComputed are the two cases where CBatchPrintBooks reads the
        // document.
        if (pageIndex == lastPage.value(page.jobId) && !note.booksReadFilled && !filled.passwordComputed)
            filled.doc = CBillDocument();
    }
    if (m_spoolOpen)
        EndSpool();
    // Cleared before formex goes out of scope; Book runs even after a stop, so pages already taken
    // are still booked.
    m_formex = nullptr;
    Book();
    return m_result;
}

bool CBatchPrintFlow::Preview(const QList<BatchPrintNoteStruct>& notes,
                              const BatchPrintOptionsStruct& options, double dpi, QList<QImage>& pages) {
    // No rights, limits, password step or setup dialog here, and at least one copy is drawn even
    // when copies is below 1.
    pages.clear();
    m_notes.clear();
    m_result = BatchPrintResultStruct();
    if (!LoadNotes(notes, options))
        return false;
    QList<QList<int>> jobsPerNote;
    for (NoteStateStruct& n : m_notes) {
        // Without stored parameters the page is laid out with the defaults for the printer.
        LookUpParams(n.ctx.noteId, options.printType, options.sideways, options.printer, n.params);
        QList<int> ids;
        for (const CPrintJobInfo::StuPrintJobList& j : n.jobs)
            ids << j.id;
        jobsPerNote << ids;
    }
    CFormex formex;
    QHash<int, CBillDocument> filled;
    for (const PrintJobPageStruct& page :
         CPrintJobOrder::Pages(jobsPerNote, qMax(1, options.copies), options.collate, options.interleave)) {
        const NoteStateStruct& note = m_notes[page.note];
        if (!filled.contains(page.jobId)) {
            const auto job =
                std::find_if(note.jobs.cbegin(), note.jobs.cend(),
                             [&](const CPrintJobInfo::StuPrintJobList& j) { return j.id == page.jobId; });
            formex.SetDocument(note.doc);
            QList<QPair<int, QString>> values;
            for (const PrintPartStruct& p : job->rows)
                if (const int part = formex.FindPartByName(p.partName); part > 0)
                    values.append({part, p.dataValue});
            formex.SetPartTexts(values);
            filled.insert(page.jobId, formex.Document());
        }
        PrintParamsStruct params = note.params.ToPrintParams();
        QImage image;
        // A page that cannot be drawn becomes a null image, so PAGES keeps one entry per page of
        // the order.
        if (CBillPrinter::RenderPage(filled[page.jobId], params, dpi, true, &image) != CBillPrinter::Printed)
            image = QImage();
        pages << image;
    }
    m_notes.clear();
    return true;
}

bool CBatchPrintFlow::Fill(int note, const CPrintJobInfo::StuPrintJobList& job, bool* stop) {
    const NoteStateStruct& state = m_notes[note];
    // Each job starts from the note's unfilled template; rows whose part name is not found are
    // ignored.
    m_formex->SetDocument(state.doc);
    // All values in one go: computed parts (a bar code of the number) are worked out once per job.
    QList<QPair<int, QString>> values;
    for (const PrintPartStruct& p : job.rows) {
        const int part = m_formex->FindPartByName(p.partName);
        if (part > 0)
            values.append({part, p.dataValue});
    }
    m_formex->SetPartTexts(values);
    CNotePasswordStep step(*m_formex, state.ctx.noteId, state.ctx.noteTypeName, m_env.Conn());
    step.SetQuiet(true);
    if (step.Run() != 0)
        return PasswordFailed(job.id, stop);
    // The filled document is kept with whether a password was computed, which later decides
    // whether the books need it.
    m_filled.insert(job.id, {m_formex->Document(), step.Computed()});
    return true;
}

// Always returns false after recording the job as skipped. Stop mode sets STOP at once; Ask mode
// asks until the answer is No, after which failures are skipped silently, and any answer but Yes
// or No sets STOP; other modes skip without asking, as m_askPassword starts false.
bool CBatchPrintFlow::PasswordFailed(int jobId, bool* stop) {
    m_result.skipped.insert(jobId, QStringLiteral("生成支付密码失败"));
    if (m_options.onPasswordFailure == BatchPasswordFailure::Stop) {
        *stop = true;
        return false;
    }
    if (!m_askPassword)
        return false;
    const PromptAnswer answer =
        Prompt().Question(QString::fromUtf8(kPasswordFailure), PromptButtons::YesNoCancel,
                          IPrompt::DefaultCaption(), PromptIcon::Warning);
    if (answer == PromptAnswer::No)
        m_askPassword = false;
    else if (answer != PromptAnswer::Yes)
        *stop = true;
    return false;
}

QString CBatchPrintFlow::SpoolTarget(const QString& printer) {
    // A print run targets the printer; a PDF run targets the current file name, whatever the
    // printer.
    return m_options.pdfTarget.isEmpty() ? printer : m_nextPdf;
}

void CBatchPrintFlow::EndSpool() {
    m_spoolOpen = false;
    const QString target = m_spoolTarget;
    const bool pdf = !m_options.pdfTarget.isEmpty();
    // The spool job is ended even when it holds no page, but only one with pages counts in
    // spoolJobs.
    const int rc = m_formex->EndBatchPrint();
    if (m_spoolPages.isEmpty())
        return;
    ++m_result.spoolJobs;
    if (rc == CBillPrinter::Printed) {
        m_printedPages << m_spoolPages;
        if (pdf)
            m_result.pdfFiles << target;
    } else {
        // A failed end fails every job with a page in it, including jobs whose other pages printed
        // in an earlier spool job.
        for (int id : m_spoolPages) {
            m_failed.insert(id);
            m_result.skipped.insert(id, printFailure(rc, m_formex->LastError()));
        }
    }
    m_spoolPages.clear();
    // The next spool job into a PDF goes to a file of its own: FILE-2.pdf, FILE-3.pdf…
    if (pdf) {
        // Only a spool job with pages advances the name: target /out/run.pdf, after the first
        // spool job, gives /out/run-2.pdf.
        const QFileInfo base(m_options.pdfTarget);
        m_nextPdf = base.path() + '/' + base.completeBaseName() +
                    QStringLiteral("-%1.pdf").arg(m_result.spoolJobs + 1);
    }
}

void CBatchPrintFlow::Book() {
    QList<int> printed;
    QSet<int> seen;
    // Each job once, in first-printed order: with two copies job 7 appears as 7, 7 and is booked
    // once; a job with any failed page is left out.
    for (int id : m_printedPages) {
        if (!m_failed.contains(id) && !seen.contains(id))
            printed << id;
        seen.insert(id);
    }
    m_result.printedJobIds = printed;
    if (printed.isEmpty())
        return;
    QList<BatchPrintBookStruct> books;
    for (int id : printed) {
        for (const NoteStateStruct& n : m_notes) {
            const auto job =
                std::find_if(n.jobs.cbegin(), n.jobs.cend(),
                             [id](const CPrintJobInfo::StuPrintJobList& j) { return j.id == id; });
            if (job == n.jobs.cend())
                continue;
            // The document may have been emptied after the last page; the books read it only where
            // booksReadFilled or passwordComputed kept it.
            const FilledStruct& filled = m_filled[id];
            books.append({&n.ctx, &n.params, &*job, &filled.doc, filled.passwordComputed});
        }
    }
    CBatchPrintBooks booking(m_env);
    // recordIds is filled only when every print record was inserted.
    m_result.bookingFailed = !booking.Run(books, m_result.recordIds);
}
