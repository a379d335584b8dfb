#include "PdfText.h"
#include "QtPrinters.h"
#include "SampleBills.h"
#include "billform/BillPrinter.h"
#include "billform/Formex.h"
#include "billform/PaperNumber.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QColor kGrey("#808080");

CBillDocument OneNote(int type, const QVariantMap& props) {
    CBillDocument d;
    d.width = 1200;
    d.height = 400;
    SampleBills::Add(d, type, QStringLiteral("p"), {100, 100, 1100, 300}, props);
    return d;
}

int Ink(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 250;
    return dark;
}

int InkOf(const CBillDocument& doc, bool face) {
    QImage image;
    PrintParamsStruct params;
    if (CBillPrinter::RenderPage(doc, params, 100, face, &image) != CBillPrinter::Printed)
        return -1;
    return Ink(image);
}

// Every part type with all its face decorations on (frames, backgrounds, captions, labels, grids) and no
// value: the screen shows them, the paper gets nothing, because the bank's form has its own.
TEST(PaperContent, FormDecorationsStayOffThePaperForEveryPartType) {
    const QVariantMap box = {{"border", true}, {"transparent", false}, {"backColor", kGrey}, {"print", true}};
    const struct {
        const char* what;
        int type;
        QVariantMap props;
    } cases[] = {
        {"label frame",
         PartLabel,
         {{"border", true}, {"transparent", false}, {"backColor", kGrey}, {"print", true}}},
        {"edit box", PartEdit, box},
        {"drop-down", PartDropDown, box},
        {"password", PartPassword, {{"transparent", false}, {"backColor", kGrey}}},
        {"date frame and labels",
         PartDate,
         {{"border", true}, {"transparent", false}, {"backColor", kGrey}, {"labelBackColor", kGrey}}},
        {"amount captions and grid",
         PartAmountDetail,
         {{"amountText", true}, {"showAmountBar", true}, {"transparent", false}, {"backColor", kGrey}}},
        {"spaced box labels and cells",
         PartSpacedBox,
         {{"transparent", false}, {"backColor", kGrey}, {"labelBackColor", kGrey}}},
        {"check box frame", PartCheckBox, box},
        {"rectangle of the form", PartRectangle, {}},
        {"line of the form", PartLine, {}},
    };
    for (const auto& c : cases) {
        const CBillDocument doc = OneNote(c.type, c.props);
        EXPECT_GT(InkOf(doc, true), 100) << c.what << ": the face shows it";
        EXPECT_EQ(InkOf(doc, false), 0) << c.what << ": the paper gets none of it";
    }
}

// The same by text: a filled note on paper carries the values and nothing of the captions; a date's labels
// go only where "打印标签" asks, and the face (a proof) shows everything.
TEST(PaperContent, OnlyValuesReachThePaperByText) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    CBillDocument d;
    d.width = 2000;
    d.height = 600;
    SampleBills::Add(d, PartAmountDetail, "金额", {100, 50, 1000, 250},
                     {{"text", "1409.50"}, {"amountText", true}, {"highDigit", 8}});
    SampleBills::Add(d, PartSpacedBox, "小写", {1100, 50, 1900, 250}, {{"text", "23.45"}, {"cellCount", 8}});
    const int date = SampleBills::Add(d, PartDate, "日期", {100, 300, 1000, 450},
                                      {{"text", "2026-10-20"}, {"dateFormat", 2}, {"labelFormat", 0}});
    QTemporaryDir dir;
    auto text = [&](const CBillDocument& doc, CBillRenderer::Mode mode) {
        PrintParamsStruct params;
        params.printer = dir.filePath("paper.pdf");
        if (CBillPrinter::PrintBill(doc, params, nullptr, nullptr, mode) != CBillPrinter::Printed)
            return QStringLiteral("<not printed>");
        return PdfText(params.printer).remove(QRegularExpression("\\s"));
    };
    const QString captions = QStringLiteral("亿仟佰拾万元角分年月日");
    const QString paper = text(d, CBillRenderer::PrintOnly);
    EXPECT_FALSE(paper.contains(QRegularExpression("[" + captions + "]"))) << paper.toStdString();
    for (const char* value : {"¥140950", "2345", "20261020"})
        EXPECT_TRUE(paper.contains(QString::fromUtf8(value))) << value << " in " << paper.toStdString();

    d.Part(date)->SetValue("printLabel", true);
    const QString labelled = text(d, CBillRenderer::PrintOnly);
    EXPECT_TRUE(labelled.contains(QStringLiteral("2026年10月20日"))) << labelled.toStdString();
    EXPECT_FALSE(labelled.contains(QRegularExpression("[仟佰拾万元角分]"))) << labelled.toStdString();

    const QString face = text(d, CBillRenderer::Face);
    for (const QString& c : {QStringLiteral("仟"), QStringLiteral("佰"), QStringLiteral("角")})
        EXPECT_TRUE(face.contains(c)) << face.toStdString();
}

// What stops a note before it reaches the printer: nothing is printed, the result says so and names the part;
// overflowing text goes through only when the caller accepted it, a bad amount never.
TEST(PaperContent, ContentThatCannotGoOnPaperRefusesThePrint) {
    const QString longText = QString(60, QChar(u'长'));
    const struct {
        const char* what;
        int type;
        QVariantMap props;
        bool accepted; // the user answered Yes to printing overflowing text
        int result;
        const char* reason;
    } cases[] = {
        {"amount too large for its cells",
         PartAmountDetail,
         {{"text", "123456789.00"}, {"highDigit", 6}},
         true,
         CBillPrinter::ContentRefused,
         "金额超出金额明细的位数"},
        {"amount to a fraction of a fen the cells drop",
         PartAmountDetail,
         {{"text", "12.34"}, {"lowDigit", 2}},
         true,
         CBillPrinter::ContentRefused,
         "金额超出金额明细的位数"},
        {"spaced box amount too long",
         PartSpacedBox,
         {{"text", "123456.78"}, {"cellCount", 5}},
         true,
         CBillPrinter::ContentRefused,
         "内容超出间隔框的单元个数"},
        {"empty required part",
         PartEdit,
         {{"required", true}},
         true,
         CBillPrinter::ContentRefused,
         "必填部件未填写"},
        {"text that does not fit, not accepted",
         PartEdit,
         {{"text", longText}},
         false,
         CBillPrinter::ContentRefused,
         "文字超出部件范围"},
        {"text that does not fit, accepted", PartEdit, {{"text", longText}}, true, CBillPrinter::Printed, ""},
        {"amount that fits", PartAmountDetail, {{"text", "1409.5"}}, false, CBillPrinter::Printed, ""},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        const CBillDocument doc = OneNote(c.type, c.props);
        PrintParamsStruct params;
        params.printer = dir.filePath(QStringLiteral("n%1.pdf").arg(++n));
        QStringList problems;
        QString error;
        EXPECT_EQ(
            CBillPrinter::PrintBill(doc, params, &problems, &error, CBillRenderer::PrintOnly, c.accepted),
            c.result)
            << c.what;
        EXPECT_EQ(QFileInfo::exists(params.printer), c.result == CBillPrinter::Printed) << c.what;
        if (c.result != CBillPrinter::Printed) {
            EXPECT_TRUE(error.contains(QStringLiteral("p: ") + QString::fromUtf8(c.reason)))
                << c.what << " " << error.toStdString();
        }
    }

    // The control's interface: CheckPrint lists before printing, AcceptPrintOverflow answers the question.
    CFormex formex;
    formex.SetDocument(OneNote(PartEdit, {{"text", longText}}));
    bool blocking = true;
    EXPECT_EQ(formex.CheckPrint(&blocking), QStringList{"p: 文字超出部件范围"});
    EXPECT_FALSE(blocking);
    EXPECT_EQ(formex.PrintBill(dir.filePath("f.pdf"), 1, 0, 0, 0, 0, 9), CBillPrinter::ContentRefused);
    formex.AcceptPrintOverflow(true);
    EXPECT_EQ(formex.PrintBill(dir.filePath("f.pdf"), 1, 0, 0, 0, 0, 9), CBillPrinter::Printed);
    formex.SetDocument(OneNote(PartAmountDetail, {{"text", "99999999999"}}));
    EXPECT_EQ(formex.CheckPrint(&blocking), QStringList{"p: 金额超出金额明细的位数"});
    EXPECT_TRUE(blocking);
    formex.BeginBatchPrint();
    EXPECT_EQ(formex.PrintBillToBatch(dir.filePath("b.pdf"), 1, 0, 0, 0, 0, 9), CBillPrinter::ContentRefused);
    formex.EndBatchPrint();
}

// Custom papers are numbered from their name and size, whatever order the printer lists them in, and a
// custom number prints on that paper by its size.
TEST(PaperContent, CustomPaperNumbersAreStableAndPrint) {
    const QPageSize a(QSizeF(241, 93), QPageSize::Millimeter, QStringLiteral("支票纸"));
    const QPageSize b(QSizeF(241, 93), QPageSize::Millimeter, QStringLiteral("进账单"));
    const QPageSize c(QSizeF(241, 94), QPageSize::Millimeter, QStringLiteral("支票纸"));
    EXPECT_GE(CPaperNumber::Of(a), CPaperNumber::kOwnBase);
    EXPECT_NE(CPaperNumber::Of(a), CPaperNumber::Of(b)); // same size, other name
    EXPECT_NE(CPaperNumber::Of(a), CPaperNumber::Of(c)); // same name, other size
    EXPECT_EQ(CPaperNumber::Of(QPageSize(QPageSize::A5)), 11);
    EXPECT_EQ(CPaperNumber::Of(a),
              CPaperNumber::Of(QPageSize(QSizeF(241, 93), QPageSize::Millimeter, QStringLiteral("支票纸"))));
}

// Through the real CUPS queue (scripts/cups-test, started by scripts/test): a paper the queue lists without a
// Windows number is printed on by its own number, at its size.
TEST(PaperContent, CustomPaperPrintsThroughTheQueue) {
    const QString queue = qEnvironmentVariable("PAVLIN_TEST_CUPS_QUEUE");
    const QString out = qEnvironmentVariable("PAVLIN_TEST_CUPS_OUT");
    if (queue.isEmpty() || out.isEmpty())
        GTEST_SKIP() << "no CUPS test server (scripts/cups-test start)";
    QList<QPageSize> custom;
    for (const QPageSize& s : QPrinterInfo::printerInfo(queue).supportedPageSizes())
        if (CPaperNumber::Of(s) >= CPaperNumber::kOwnBase)
            custom << s;
    ASSERT_FALSE(custom.isEmpty()) << "the queue lists no paper without a Windows number";
    const QPageSize paper = *std::min_element(custom.begin(), custom.end(), [](const auto& x, const auto& y) {
        return x.size(QPageSize::Millimeter).height() < y.size(QPageSize::Millimeter).height();
    });
    const int number = CPaperNumber::Of(paper);
    EXPECT_EQ(CPaperNumber::Find(queue, number).size(QPageSize::Millimeter),
              paper.size(QPageSize::Millimeter));
    EXPECT_FALSE(CPaperNumber::Find(queue, CPaperNumber::kOwnBase - 1).isValid());

    const QStringList before = QDir(out).entryList({"*.pdf"}, QDir::Files);
    CFormex formex;
    formex.SetDocument(OneNote(PartEdit, {{"text", "ABC123"}}));
    ASSERT_EQ(formex.PrintBill(queue, 1, 0, 0, 2, 1, number), CBillPrinter::Printed)
        << formex.LastError().toStdString();
    QString written;
    for (int i = 0; i < 240 && written.isEmpty(); ++i) {
        for (const QString& name : QDir(out).entryList({"*.pdf"}, QDir::Files))
            if (!before.contains(name) && QFileInfo(QDir(out).filePath(name)).size() > 0)
                written = QDir(out).filePath(name);
        if (written.isEmpty())
            QThread::msleep(250);
    }
    ASSERT_FALSE(written.isEmpty()) << "the queue wrote no PDF";
    QThread::msleep(500); // let cups-pdf finish the file
    // The queue's PDF carries the text as outlines: look at its ink.
    const QList<PdfPage> pages = ReadPdf(written);
    ASSERT_EQ(pages.size(), 1);
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    EXPECT_NEAR(pages[0].widthMm, mm.width(), 1.0);
    EXPECT_NEAR(pages[0].heightMm, mm.height(), 1.0);
    QTemporaryDir dir;
    ::Run("pdftoppm", {"-r", "100", "-gray", "-singlefile", written, dir.filePath("q")});
    const QImage page(dir.filePath("q.pgm"));
    ASSERT_FALSE(page.isNull());
    // The edit box lies 10 to 110 mm from the left and 10 to 30 mm from the top, the note at the left edge.
    const QRect box(QPoint(39, 39), QPoint(433, 118));
    int inside = 0, outside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ++(box.contains(x, y) ? inside : outside);
    EXPECT_GT(inside, 30);
    EXPECT_EQ(outside, 0);
}

} // namespace
