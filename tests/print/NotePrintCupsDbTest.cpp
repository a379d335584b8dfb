/*
 * Prints a filled cheque through a real CUPS queue using the printer, driver and offsets stored
 * for the note, then prints the same note with the same parameters into the print sequence's own
 * PDF and compares the two pages rasterised in grey. The fixture skips unless the environment
 * names a queue and its output folder and pdftoppm is on the path. WaitForNewPdf picks up the PDF
 * the queue writes, and Raster turns each PDF into an image. The test also checks that the print
 * record names the queue and driver, and that the print-only run adds no second record.
 */
#include "PrintFixture.h"

#include "billform/Formex.h"
#include "note/PrintParamInfo.h"
#include "note/PrinterInfo.h"
#include "print/NotePrintFlow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {
// A filled cheque through a real CUPS queue (scripts/cups-test; scripts/test starts it) by the print
// sequence with the note's stored offsets, against the sequence's own PDF of the same parameters.
class NotePrintCupsTest : public PrintFixture {
protected:
    void SetUp() override {
        m_queue = qEnvironmentVariable("PAVLIN_TEST_CUPS_QUEUE");
        m_out = qEnvironmentVariable("PAVLIN_TEST_CUPS_OUT");
        // Both variables must be set, and pdftoppm found, before the base fixture's SetUp runs; a
        // skip leaves the database untouched.
        if (m_queue.isEmpty() || m_out.isEmpty())
            GTEST_SKIP() << "no CUPS test server (scripts/cups-test start)";
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
            GTEST_SKIP() << "pdftoppm is not installed";
        PrintFixture::SetUp();
    }
    QStringList Pdfs() const { return QDir(m_out).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    // Polls the output folder every 250 ms for up to 60 s. A file absent from before counts as
    // done only when two reads in a row give the same non-zero size, because the backend may still
    // be writing it. On timeout it returns an empty string, which the caller asserts against.
    QString WaitForNewPdf(const QStringList& before) const {
        QElapsedTimer timer;
        timer.start();
        qint64 last = -1;
        while (timer.elapsed() < 60000) {
            for (const QString& name : Pdfs()) {
                if (before.contains(name))
                    continue;
                const qint64 size = QFileInfo(QDir(m_out).filePath(name)).size();
                if (size > 0 && size == last)
                    return QDir(m_out).filePath(name);
                last = size;
            }
            QThread::msleep(250);
        }
        return {};
    }
    // With -singlefile pdftoppm writes prefix.pgm rather than a numbered page file, 8-bit grey at
    // 150 dpi. A timeout or non-zero exit gives a null QImage, which the test rejects.
    static QImage Raster(const QString& pdf, const QString& prefix) {
        QProcess p;
        p.start(QStandardPaths::findExecutable("pdftoppm"),
                {"-r", "150", "-gray", "-singlefile", pdf, prefix});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        return QImage(prefix + ".pgm");
    }
    QString m_queue, m_out;
};

TEST_F(NotePrintCupsTest, ChequeThroughTheQueueMatchesTheOwnPdfAndTheRecordNamesTheQueue) {
    CFormex formex;
    ASSERT_TRUE(formex.LoadFromFile(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che"));
    formex.SetPartText(formex.FindPartByName("收款人"), "上海某某贸易有限公司");
    formex.SetPartText(formex.FindPartByName("金额"), "1409.50");
    const QString noteId = formex.GetBillID();
    const QString driver = CPrinterInfo().GetDriverName(m_queue);
    ASSERT_FALSE(driver.isEmpty());
    // Starting from the reset parameters, the stored row holds the queue, its driver, paper
    // alignment 1 and an X/Y offset for this note on workstation ws1, so the print sequence uses
    // them.
    PrinterParamStruct saved = CPrintParamInfo::ResetRecord();
    saved.printerName = m_queue;
    saved.driverName = driver;
    saved.paperAlign = 1;
    saved.printX = 4.5;
    saved.printY = -2;
    ASSERT_TRUE(CPrintParamInfo(&Db()).SaveNotePrinterParam(noteId, "ws1", saved));

    NotePrintContextStruct ctx;
    ctx.noteId = noteId;
    ctx.noteName = "转账支票";
    NotePrintEnvStruct env;
    env.connection = &Db();
    env.hostName = "ws1";
    env.userName = "出纳";
    env.defaultPrinter = [this] { return m_queue; };
    env.driverOf = [](const QString& p) { return CPrinterInfo().GetDriverName(p); };
    env.now = [] { return QDateTime::currentDateTime(); };

    // PDFs already in the folder are listed before printing so that WaitForNewPdf ignores them.
    const QStringList before = Pdfs();
    ASSERT_EQ(CNotePrintFlow(formex, ctx, env).Run(NotePrintCommand::Print), NotePrintResult::Printed)
        << m_prompt.Messages().join('|').toStdString();
    PrintRecordStruct r;
    ASSERT_TRUE(Store().ReadRecord(ctx.recordId, r));
    EXPECT_EQ(r.printDevice, m_queue);
    EXPECT_EQ(r.driverName, driver);
    EXPECT_DOUBLE_EQ(r.printX, 4.5);
    const QString queued = WaitForNewPdf(before);
    ASSERT_FALSE(queued.isEmpty()) << "the queue wrote no PDF";

    QTemporaryDir dir;
    // The same note with the same parameters into the program's own PDF ("仅打印", no second record).
    ctx.pdfTarget = dir.filePath("own.pdf");
    ASSERT_EQ(CNotePrintFlow(formex, ctx, env).Run(NotePrintCommand::PrintOnly), NotePrintResult::Printed);
    // Still only the record from the first run.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_NotePrintInfo"), 1);
    const QImage a = Raster(ctx.pdfTarget, dir.filePath("own"));
    const QImage b = Raster(queued, dir.filePath("queued"));
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    ASSERT_EQ(a.size(), b.size());
    // ink counts dark pixels (below 128) on the program's own page, so two blank pages cannot
    // pass; maxDiff is the largest grey difference at any one pixel.
    int ink = 0, maxDiff = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // Each row is read as one byte per pixel, matching the 8-bit grey PGM.
            const int va = a.constScanLine(y)[x], vb = b.constScanLine(y)[x];
            ink += va < 128;
            maxDiff = std::max(maxDiff, std::abs(va - vb));
        }
    EXPECT_GT(ink, 500);
    EXPECT_LE(maxDiff, 24); // anti-aliasing only; a shift of one dot would show as black against white
}
} // namespace
