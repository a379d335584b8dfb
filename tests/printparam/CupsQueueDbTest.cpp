#include "PrintParamFixture.h"

#include "billform/Formex.h"
#include "note/PrinterInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A real CUPS server with a PDF queue, started by scripts/cups-test (scripts/test does that); without one
// the tests skip.
class CupsQueueDbTest : public PrintParamFixture {
protected:
    void SetUp() override {
        m_queue = qEnvironmentVariable("PAVLIN_TEST_CUPS_QUEUE");
        m_out = qEnvironmentVariable("PAVLIN_TEST_CUPS_OUT");
        if (m_queue.isEmpty() || m_out.isEmpty())
            GTEST_SKIP() << "no CUPS test server (scripts/cups-test start)";
        PrintParamFixture::SetUp();
    }
    // The make and model CUPS reports for the queue: the nickname of the PPD it was made from.
    static QString PpdNickName() {
        QFile ppd("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
        if (!ppd.open(QIODevice::ReadOnly))
            return {};
        static const QRegularExpression nick("^\\*NickName:\\s*\"([^\"]*)\"",
                                             QRegularExpression::MultilineOption);
        return nick.match(QString::fromUtf8(ppd.readAll())).captured(1);
    }
    QStringList Pdfs() const { return QDir(m_out).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    // The queue's PDF of the next job: a file that appeared since BEFORE and stopped growing.
    QString WaitForNewPdf(const QStringList& before) const {
        QElapsedTimer timer;
        timer.start();
        qint64 lastSize = -1;
        while (timer.elapsed() < 60000) {
            for (const QString& name : Pdfs()) {
                if (before.contains(name))
                    continue;
                const qint64 size = QFileInfo(QDir(m_out).filePath(name)).size();
                if (size > 0 && size == lastSize)
                    return QDir(m_out).filePath(name);
                lastSize = size;
            }
            QThread::msleep(250);
        }
        return {};
    }
    static QImage Raster(const QString& pdf, const QString& prefix) {
        QProcess p;
        p.start(QStandardPaths::findExecutable("pdftoppm"),
                {"-r", "300", "-gray", "-singlefile", pdf, prefix});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        return QImage(prefix + ".pgm");
    }

    QString m_queue;
    QString m_out;
};

TEST_F(CupsQueueDbTest, QueueIsListedWithItsMakeAndModelAndPapers) {
    CPrinterInfo printers;
    const QString nick = PpdNickName();
    ASSERT_FALSE(nick.isEmpty());
    bool listed = false;
    for (const auto& p : printers.ListPrinters()) {
        if (p.printerName == m_queue) {
            listed = true;
            EXPECT_EQ(p.driverName, nick);
        }
    }
    EXPECT_TRUE(listed);
    EXPECT_EQ(printers.GetDriverName(m_queue), nick);
    const auto papers = printers.ListPapers(m_queue);
    QMap<int, CPrinterInfo::PaperInfoStruct> byNumber;
    for (const auto& paper : papers) {
        EXPECT_FALSE(byNumber.contains(paper.number)) << paper.number; // numbers are unique
        byNumber[paper.number] = paper;
    }
    ASSERT_TRUE(byNumber.contains(9));
    EXPECT_EQ(byNumber[9].width, 2100);
    EXPECT_EQ(byNumber[9].height, 2970);
    ASSERT_TRUE(byNumber.contains(8));
    EXPECT_EQ(byNumber[8].width, 2970);
    EXPECT_EQ(byNumber[8].height, 4200);
    ASSERT_TRUE(byNumber.contains(11)); // A5
    EXPECT_EQ(byNumber[11].width, 1480);
    // Listing again gives the same numbers.
    const auto again = printers.ListPapers(m_queue);
    ASSERT_EQ(again.size(), papers.size());
    for (int i = 0; i < papers.size(); ++i)
        EXPECT_EQ(again[i].number, papers[i].number);
    EXPECT_TRUE(m_prompt.Messages().isEmpty()) << m_prompt.Messages().join('|').toStdString();

    EXPECT_TRUE(printers.GetDriverName("NoSuchQueue").isEmpty());
    EXPECT_TRUE(printers.ListPapers("NoSuchQueue").isEmpty());
    EXPECT_EQ(m_prompt.Messages(),
              QStringList({"打开打印机错误(1030)\nNoSuchQueue", "打开打印机错误(1030)\nNoSuchQueue"}));
}

// A note printed through the queue with its stored parameters lands exactly where the program's own PDF of
// the same parameters puts it.
TEST_F(CupsQueueDbTest, NotePrintedThroughTheQueueMatchesTheProgramsOwnPdf) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    CFormex formex;
    ASSERT_TRUE(formex.LoadFromFile(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che"))
        << formex.LastError().toStdString();
    ASSERT_TRUE(formex.SetPartText(formex.FindPartByName("收款人"), "上海某某贸易有限公司"));
    ASSERT_TRUE(formex.SetPartText(formex.FindPartByName("金额"), "1409.50"));

    struct PrintCase {
        const char* name;
        int paperMode, paperSize, paperAlign, orient;
        double x, y;
    } cases[] = {
        {"A4 left, shifted right and up", 1, 9, 1, 1, 4.5, -2},
        {"A5 of the printer's list, centred, sideways", 2, 11, 0, 2, -3, 6.5},
    };
    QTemporaryDir dir;
    CPrintParamInfo info(&Db());
    const QString host = "a";
    for (const PrintCase& c : cases) {
        PrinterParamStruct saved = CPrintParamInfo::ResetRecord();
        saved.printerName = m_queue;
        saved.driverName = CPrinterInfo().GetDriverName(m_queue);
        saved.paperMode = c.paperMode;
        saved.paperSize = c.paperSize;
        saved.paperAlign = c.paperAlign;
        saved.printOrient = c.orient;
        saved.printX = c.x;
        saved.printY = c.y;
        ASSERT_TRUE(info.SaveNotePrinterParam(formex.GetBillID(), host, saved));

        PrinterParamKeyStruct key;
        key.printerName = m_queue;
        key.driverName = saved.driverName;
        key.noteId = formex.GetBillID();
        key.hostName = host;
        key.printOrient = c.orient;
        PrinterParamStruct found;
        ASSERT_EQ(info.FindPrinterParam(key, found), 1) << c.name;
        const PrintParamsStruct p = found.ToPrintParams();

        const QStringList before = Pdfs();
        ASSERT_EQ(formex.PrintBill(p.printer, p.orientation, p.offsetX, p.offsetY, p.paperMode, p.paperAlign,
                                   p.paperSize),
                  1)
            << c.name << formex.LastError().toStdString();
        const QString own = dir.filePath(QString("own%1.pdf").arg(c.paperMode));
        ASSERT_EQ(formex.PrintBill(own, p.orientation, p.offsetX, p.offsetY, p.paperMode, p.paperAlign,
                                   p.paperSize),
                  1)
            << c.name;
        const QString queued = WaitForNewPdf(before);
        ASSERT_FALSE(queued.isEmpty()) << c.name << ": the queue wrote no PDF";

        const QImage a = Raster(own, dir.filePath(QString("own%1").arg(c.paperMode)));
        const QImage b = Raster(queued, dir.filePath(QString("queued%1").arg(c.paperMode)));
        ASSERT_FALSE(a.isNull());
        ASSERT_FALSE(b.isNull());
        // The queue's A5 is the printer's own (421 x 595 pt), half a millimetre longer than the exact size:
        // the pages may differ in length, never in where the print lands.
        ASSERT_EQ(a.width(), b.width()) << c.name;
        ASSERT_LE(std::abs(a.height() - b.height()), 6) << c.name;
        int ink = 0, maxDiff = 0;
        for (int y = 0; y < std::max(a.height(), b.height()); ++y) {
            const uchar* ra = y < a.height() ? a.constScanLine(y) : nullptr;
            const uchar* rb = y < b.height() ? b.constScanLine(y) : nullptr;
            for (int x = 0; x < a.width(); ++x) {
                const int va = ra ? ra[x] : 255, vb = rb ? rb[x] : 255;
                ink += va < 128;
                maxDiff = std::max(maxDiff, std::abs(va - vb));
            }
        }
        EXPECT_GT(ink, 1000) << c.name; // the note is on the page
        // Anti-aliasing rounds differently along the way (a few grey levels); a shift of one dot at 300 dpi
        // (0.085 mm) would change edge pixels from white to black.
        EXPECT_LE(maxDiff, 24) << c.name;
    }
}

} // namespace
