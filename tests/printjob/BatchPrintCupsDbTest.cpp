/*
 * Runs the batch flow against a real CUPS queue named by environment variables and reads back the
 * PDFs that queue writes into an output directory. SetUp skips the tests when the queue or the
 * poppler and zbar tools are missing, then replaces the fixture's printer parameters with the
 * queue and its real driver. WaitForPdfs polls the output directory until the run's new files have
 * stopped growing, and Barcodes rasterizes each page and decodes its bar code, so each test can
 * compare page order with the job order it asked for.
 */
#include "BatchFixture.h"

#include "note/PrinterInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace {
// Batch runs through a real CUPS queue (scripts/cups-test; scripts/test starts it): the queue's PDFs are
// read back page by page and each page's bar code decoded, so the order on paper is the run's order.
class BatchPrintCupsTest : public BatchFixture {
protected:
    void SetUp() override {
        m_queue = qEnvironmentVariable("PAVLIN_TEST_CUPS_QUEUE");
        m_out = qEnvironmentVariable("PAVLIN_TEST_CUPS_OUT");
        // Both variables are needed: the queue to print to and the directory where it writes its
        // PDFs.
        if (m_queue.isEmpty() || m_out.isEmpty())
            GTEST_SKIP() << "no CUPS test server (scripts/cups-test start)";
        for (const char* tool : {"pdftoppm", "pdfinfo", "zbarimg"})
            if (Tool(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        BatchFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The fixture's "queue" parameters are dropped so every note prints to the real queue with
        // its real driver.
        ASSERT_TRUE(Db().Execute("DELETE FROM CN_PrinterParam"));
        const QString driver = CPrinterInfo().GetDriverName(m_queue);
        for (const QString& note : m_notes) {
            PrinterParamStruct p = CPrintParamInfo::ResetRecord();
            p.printerName = m_queue;
            p.driverName = driver;
            p.paperAlign = PrintParamsStruct::Left;
            ASSERT_TRUE(CPrintParamInfo(&Db()).SaveNotePrinterParam(note, "ws1", p));
        }
    }
    NotePrintEnvStruct QueueEnv() {
        NotePrintEnvStruct env = Env();
        env.defaultPrinter = [this] { return m_queue; };
        // The driver comes from the system printer lookup, not the fixture's fixed "driver".
        env.driverOf = [](const QString& p) { return CPrinterInfo().GetDriverName(p); };
        return env;
    }
    QStringList Pdfs() const { return QDir(m_out).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    // The PDFs the queue writes after BEFORE, once COUNT of them are there and no longer growing.
    QStringList WaitForPdfs(const QStringList& before, int count) const {
        QElapsedTimer timer;
        timer.start();
        QMap<QString, qint64> last;
        while (timer.elapsed() < 120000) {
            QStringList fresh;
            bool steady = true;
            for (const QString& name : Pdfs()) {
                if (before.contains(name))
                    continue;
                const QString path = QDir(m_out).filePath(name);
                const qint64 size = QFileInfo(path).size();
                // A file counts as finished only when it is non-empty and the same size as at the
                // last poll; on the first poll nothing is steady, since sizes start at -1.
                steady = steady && size > 0 && last.value(path, -1) == size;
                last[path] = size;
                fresh << path;
            }
            if (fresh.size() >= count && steady) {
                // In the order the queue finished them.
                std::sort(fresh.begin(), fresh.end(), [](const QString& a, const QString& b) {
                    return QFileInfo(a).lastModified() < QFileInfo(b).lastModified();
                });
                // After 120 seconds without enough finished files the list comes back empty, which
                // the tests check for.
                return fresh;
            }
            QThread::msleep(300);
        }
        return {};
    }
    // The bar code of every page, in page order.
    QStringList Barcodes(const QString& pdf) {
        QTemporaryDir dir;
        QProcess raster;
        // Each page becomes a 150 dpi grayscale file named from the prefix "p" inside a temporary
        // directory.
        raster.start(Tool("pdftoppm"), {"-r", "150", "-gray", pdf, dir.filePath("p")});
        if (!raster.waitForFinished(120000) || raster.exitCode() != 0)
            return {};
        QStringList codes;
        for (const QString& page : QDir(dir.path()).entryList({"p-*.pgm"}, QDir::Files, QDir::Name)) {
            QProcess zbar;
            zbar.start(Tool("zbarimg"), {"--raw", "-q", dir.filePath(page)});
            zbar.waitForFinished(60000);
            // A page with no readable code adds an empty string, so the list keeps one entry per
            // page.
            codes << QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
        }
        return codes;
    }
    QString m_queue, m_out;
};

TEST_F(BatchPrintCupsTest, TwentyJobsReachTheQueueInOrder) {
    QList<int> ids = AddJobs(m_notes[0], 20);
    // Chosen in an order of their own: the run prints in the order it was given.
    std::reverse(ids.begin(), ids.begin() + 10);
    QStringList expected;
    for (int id : ids)
        expected << CPrintJobInfo(&Db()).LastValue(id, "票据号码");

    const QStringList before = Pdfs();
    // One answer for the question asked before printing starts.
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    const BatchPrintResultStruct r = CBatchPrintFlow(QueueEnv()).Run({{m_notes[0], ids}}, {});
    ASSERT_EQ(r.printedJobIds, ids) << m_prompt.Messages().join('|').toStdString();
    EXPECT_EQ(r.spoolJobs, 1);
    const QStringList pdfs = WaitForPdfs(before, 1);
    ASSERT_EQ(pdfs.size(), 1) << "the queue wrote no PDF";
    EXPECT_EQ(PdfPages(pdfs[0]), 20);
    // Page order in the PDF must match the order the ids were given, not the order the jobs were
    // added.
    EXPECT_EQ(Barcodes(pdfs[0]), expected);
    EXPECT_EQ(Jobs(), 0);
}

TEST_F(BatchPrintCupsTest, TwoCollatedCopiesGiveFortyPagesInOrder) {
    const QList<int> ids = AddJobs(m_notes[0], 20);
    QStringList once;
    for (int id : ids)
        once << CPrintJobInfo(&Db()).LastValue(id, "票据号码");
    BatchPrintOptionsStruct o;
    o.copies = 2;
    o.collate = true;
    const QStringList before = Pdfs();
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    const BatchPrintResultStruct r = CBatchPrintFlow(QueueEnv()).Run({{m_notes[0], ids}}, o);
    ASSERT_EQ(r.printedJobIds, ids) << m_prompt.Messages().join('|').toStdString();
    const QStringList pdfs = WaitForPdfs(before, 1);
    ASSERT_EQ(pdfs.size(), 1);
    // Two collated copies of 20 jobs give 40 pages, the whole sequence twice.
    EXPECT_EQ(PdfPages(pdfs[0]), 40);
    EXPECT_EQ(Barcodes(pdfs[0]), once + once);
    // Copies add pages but not records: one record for each of the 20 jobs.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), 20);
}

TEST_F(BatchPrintCupsTest, PaperReminderEndsTheSpoolJobBetweenNotes) {
    const QList<int> a = AddJobs(m_notes[0], 2, 30000001);
    const QList<int> b = AddJobs(m_notes[1], 3, 40000001);
    BatchPrintOptionsStruct o;
    o.paperReminder = true;
    const QStringList before = Pdfs();
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    // The second answer is for the reminder at the change from the first note to the second.
    m_prompt.QueueAnswer(PromptAnswer::Ok);
    const BatchPrintResultStruct r = CBatchPrintFlow(QueueEnv()).Run({{m_notes[0], a}, {m_notes[1], b}}, o);
    ASSERT_EQ(r.printedJobIds, a + b) << m_prompt.Messages().join('|').toStdString();
    // The reminder closes the first spool job, so two jobs reach the queue.
    EXPECT_EQ(r.spoolJobs, 2);
    const QStringList pdfs = WaitForPdfs(before, 2);
    ASSERT_EQ(pdfs.size(), 2);
    QStringList pages;
    for (const QString& pdf : pdfs)
        pages << QString::number(PdfPages(pdf));
    // Pages are compared sorted, since the order the queue finishes files may not follow the note
    // order.
    pages.sort();
    EXPECT_EQ(pages, (QStringList{"2", "3"}));
}
} // namespace
