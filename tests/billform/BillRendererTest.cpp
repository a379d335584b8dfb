/*
 * Checks the bill renderer and printer by drawing one-part or sample documents onto images, then
 * looking at the problems reported or at the pixels produced. OnePart builds a 100 x 50 mm
 * document with a single part, and Render paints it in face mode onto a 400 x 200 image tagged as
 * 100 dpi. It returns the renderer's problem list and can also hand back the image. The pixel
 * tests count dark pixels (gray below 128) or find the inked column span, so they compare amounts
 * of ink rather than exact bitmaps. The bar code tests check their result with the external
 * zbarimg and pdftoppm tools and skip when those are not on the PATH.
 */
#include "billform/BillRenderer.h"
#include "QtPrinters.h"
#include "SampleBills.h"
#include "billform/BillPrinter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Document sizes and rects are in tenths of a millimetre, so 1000 x 500 is 100 x 50 mm. The single
// part is named "p" and takes props as its property values.
CBillDocument OnePart(int type, BillRect rect, const QVariantMap& props) {
    CBillDocument d;
    d.width = 1000;
    d.height = 500;
    SampleBills::Add(d, type, "p", rect, props);
    return d;
}

QList<CBillRenderer::Problem> Render(const CBillDocument& doc, QImage* out = nullptr) {
    // At 100 dpi, 400 x 200 pixels cover 101.6 x 50.8 mm, slightly more than the document, so a
    // part's right edge at 1000 falls near pixel 394.
    QImage image(400, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(3937); // 100 dpi
    image.setDotsPerMeterY(3937);
    // Every pixel starts white, so any dark pixel the tests count was drawn by the renderer.
    image.fill(Qt::white);
    QPainter painter(&image);
    const auto problems =
        CBillRenderer::Render(&painter, doc, CDeviceMap({0, 0}, 100, 100), CBillRenderer::Face);
    // The painter is ended before the image is copied out, so the copy holds the finished drawing.
    painter.end();
    if (out)
        *out = image;
    return problems;
}

// Bar codes go through libzint and must read back as the data they carry.
TEST(BillRenderer, BarcodesDecodeBack) {
    // An empty path means zbarimg is not on the PATH. The test is then skipped instead of failing.
    const QString zbar = QStandardPaths::findExecutable("zbarimg");
    if (zbar.isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    // Each case pairs a barcodeType code with its data and a part rect. Kind 3 gets a 40 x 40 mm
    // square part, and the others get wide parts.
    const struct {
        int kind;
        const char* data;
        BillRect rect;
    } cases[] = {{0, "ZP-10203040", {100, 100, 900, 300}},
                 {1, "CODE39TEST", {100, 100, 900, 300}},
                 {2, "6901234567892", {100, 100, 700, 350}},
                 {3, "https://example.org/?n=12", {100, 50, 500, 450}}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        // The bar code part takes its data from "text" and its symbology from "barcodeType".
        const CBillDocument doc = OnePart(PartBarcode, c.rect, {{"text", c.data}, {"barcodeType", c.kind}});
        QImage image;
        PrintParamsStruct params;
        // The page is rendered with 300 as its resolution and face off, so the image holds only
        // what would be printed.
        ASSERT_EQ(CBillPrinter::RenderPage(doc, params, 300, false, &image), CBillPrinter::Printed);
        // Each kind writes its own PNG in the temporary directory, so a failing case leaves its
        // own image to inspect.
        const QString png = dir.filePath(QStringLiteral("code%1.png").arg(c.kind));
        ASSERT_TRUE(image.save(png));
        QProcess p;
        // With --raw zbarimg prints only the decoded data, and -q suppresses its summary. The
        // trimmed stdout must therefore equal the data exactly.
        p.start(zbar, {"--raw", "-q", png});
        // A 30 s limit turns a hanging zbarimg into a failure instead of a blocked test.
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QString::fromUtf8(c.data))
            << c.kind;
    }
}

// The bar code of the printed cheque (PDF, rasterised by poppler) reads back as the note number.
TEST(BillRenderer, PrintedChequeBarcodeDecodes) {
    const QString zbar = QStandardPaths::findExecutable("zbarimg");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    // Both tools are needed: pdftoppm rasterises the PDF and zbarimg reads the result.
    if (zbar.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm is not installed";
    CBillDocument cheque = SampleBills::TransferCheque();
    cheque.Part(cheque.FindPartByName(QStringLiteral("票据号码条码")))->SetPartText("10203040");
    // The payee is filled because the cheque marks that part as required.
    cheque.Part(cheque.FindPartByName(QStringLiteral("收款人")))->SetPartText(QStringLiteral("某某公司"));
    QTemporaryDir dir;
    PrintParamsStruct params;
    // Printing goes to this PDF path instead of a physical printer.
    params.printer = dir.filePath("cheque.pdf");
    params.paperMode = 1;
    // The bar code must still decode after paper mode 1 and a horizontal offset of 3 mm have moved
    // it on the page.
    params.offsetX = 3;
    ASSERT_EQ(CBillPrinter::PrintBill(cheque, params), CBillPrinter::Printed);
    QProcess raster;
    // With -singlefile pdftoppm writes exactly page.png, without a page-number suffix, at 300 dpi.
    raster.start(pdftoppm, {"-r", "300", "-png", "-singlefile", params.printer, dir.filePath("page")});
    ASSERT_TRUE(raster.waitForFinished(60000));
    QProcess p;
    p.start(zbar, {"--raw", "-q", dir.filePath("page.png")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), "10203040");
}

TEST(BillRenderer, TextThatDoesNotFitIsShrunkOrReported) {
    const QString longText = QStringLiteral("这是一段放不进部件的很长很长很长的文字");
    // The long text at 12 points is far wider than the test parts. Each variant below changes one
    // property of this base.
    const QVariantMap base = {{"text", longText}, {"fontSize", 12.0}};
    // No scaling: reported, never silently cut.
    EXPECT_EQ(Render(OnePart(PartEdit, {0, 0, 300, 80}, base)).size(), 1);
    // Shrinking scales it into the part.
    QVariantMap shrink = base;
    // fontScale 2 lets the text shrink to fit, so no problem is reported.
    shrink["fontScale"] = 2;
    EXPECT_TRUE(Render(OnePart(PartEdit, {0, 0, 300, 80}, shrink)).isEmpty());
    // Several lines fit where one does not.
    QVariantMap lines = base;
    // multiLine lets the same text wrap inside the 70 x 40 mm label, while the single-line version
    // overflows and yields exactly one problem.
    lines["multiLine"] = true;
    EXPECT_TRUE(Render(OnePart(PartLabel, {0, 0, 700, 400}, lines)).isEmpty());
    EXPECT_EQ(Render(OnePart(PartLabel, {0, 0, 700, 400}, base)).size(), 1);
    // An amount too large for its cells, a bar code that cannot hold its data.
    EXPECT_EQ(
        Render(OnePart(PartAmountDetail, {0, 0, 900, 200}, {{"text", "123456"}, {"highDigit", 5}})).size(),
        1);
    // Barcode type 2 cannot hold "12AB", so the part is reported instead of being drawn wrong.
    EXPECT_EQ(Render(OnePart(PartBarcode, {0, 0, 900, 200}, {{"text", "12AB"}, {"barcodeType", 2}})).size(),
              1);
    // Eleven characters against ten cells give one problem.
    EXPECT_EQ(
        Render(OnePart(PartSpacedBox, {0, 0, 900, 200}, {{"text", "12345678901"}, {"cellCount", 10}})).size(),
        1);
}

TEST(BillRenderer, GrowOnlyAndAutoScaleFillThePart) {
    // Auto scaling draws a short text larger than its nominal size: more ink than the unscaled one.
    auto ink = [](const QVariantMap& props) {
        QImage image;
        Render(OnePart(PartEdit, {0, 0, 1000, 500}, props), &image);
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    // "88" at 9 points is small enough that the part has room to grow it many times over.
    const QVariantMap plain = {{"text", "88"}, {"fontSize", 9.0}};
    QVariantMap grow = plain;
    grow["fontScale"] = 3;
    QVariantMap shrinkOnly = plain;
    shrinkOnly["fontScale"] = 2;
    // fontScale 3 grows the text to fill the part, so it must leave more than four times the ink
    // of the nominal size.
    EXPECT_GT(ink(grow), 4 * ink(plain));
    // fontScale 2 only shrinks, and "88" already fits, so the drawing equals the unscaled one
    // pixel for pixel.
    EXPECT_EQ(ink(shrinkOnly), ink(plain));
}

// Columns [first, last] that hold any dark pixel.
QPair<int, int> InkSpan(const QImage& image) {
    // When no pixel is dark the result stays {width, -1}, and a caller can detect that because
    // first is greater than last.
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST(BillRenderer, DistributedTextSpansThePart) {
    // Part from 10 mm to 90 mm: pixels 40..360 at 100 dpi.
    QImage plain, spread;
    // Without distribution "ABCD" sits at the left of the part, so its ink ends well before pixel
    // 120.
    Render(OnePart(PartEdit, {100, 100, 900, 300}, {{"text", "ABCD"}}), &plain);
    // distributed spreads the letters across the part, so its ink reaches near both edges, pixels
    // 40 and 360.
    Render(OnePart(PartEdit, {100, 100, 900, 300}, {{"text", "ABCD"}, {"distributed", true}}), &spread);
    EXPECT_LT(InkSpan(plain).second, 120);
    EXPECT_LE(InkSpan(spread).first, 45);
    EXPECT_GE(InkSpan(spread).second, 350);
}

TEST(BillRenderer, LineStylesDiffer) {
    auto ink = [](int style) {
        QImage image;
        // The rect is a horizontal line at y 250, which is 25 mm: 25 / 25.4 x 100 gives pixel row
        // 98.4, so row 98 crosses the 5-unit-wide stroke.
        Render(OnePart(PartLine, {0, 250, 1000, 250}, {{"lineStyle", style}, {"lineWidth", 5}}), &image);
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, 98)) < 128; // the line runs at 25 mm: row 98
        return dark;
    };
    const int solid = ink(0);
    EXPECT_GT(solid, 380); // 100 mm at 100 dpi
    // Styles 1 to 4 must leave gaps, so they have less than 90 % of the solid ink but still draw
    // something.
    for (int style = 1; style <= 4; ++style) {
        EXPECT_LT(ink(style), solid * 0.9) << style;
        EXPECT_GT(ink(style), 0) << style;
    }
}

// Encodes a 10 x 10 red PNG whose dpi metadata gives it a physical size of 2.54 mm. The picture
// part takes these bytes through its "image" property.
QByteArray RedSquarePng() {
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.setDotsPerMeterX(3937); // 100 dpi: 10 px are 2.54 mm
    red.setDotsPerMeterY(3937);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    return bytes;
}

// Pictures: stretched over the part, tiled at their own size, or placed at their own size.
TEST(BillRenderer, PictureModes) {
    // The part is 10 x 10 mm at 100 dpi: pixels 0..39; the picture's own size is 2.54 mm (10 px).
    auto pixel = [](int mode, int h, int v, QPoint at) {
        QImage image;
        Render(
            OnePart(
                PartPicture, {0, 0, 100, 100},
                {{"image", RedSquarePng()}, {"displayMode", mode}, {"imageHAlign", h}, {"imageVAlign", v}}),
            &image);
        return QColor(image.pixel(at));
    };
    // Modes 1 and 0 both cover the part up to its far corner at pixel 37.
    EXPECT_EQ(pixel(1, 0, 0, {37, 37}), QColor(Qt::red));
    EXPECT_EQ(pixel(0, 0, 0, {37, 37}), QColor(Qt::red));
    // Tiles stop at the part's edge, so pixel 45 stays white.
    EXPECT_EQ(pixel(0, 0, 0, {45, 45}), QColor(Qt::white)); // tiles stop at the part's edge
    // Mode 2 draws the picture once at its own 10 pixels, placed at the part's corner chosen by
    // the alignments: 0,0 covers the top-left only.
    EXPECT_EQ(pixel(2, 0, 0, {3, 3}), QColor(Qt::red));
    EXPECT_EQ(pixel(2, 0, 0, {37, 37}), QColor(Qt::white));
    // Alignments 2,2 move the square to the bottom-right, which covers pixel 37.
    EXPECT_EQ(pixel(2, 2, 2, {37, 37}), QColor(Qt::red));
    // Alignments 1,1 centre it at about pixels 15 to 25, so the centre is red and the corner
    // white.
    EXPECT_EQ(pixel(2, 1, 1, {20, 20}), QColor(Qt::red));
    EXPECT_EQ(pixel(2, 1, 1, {3, 3}), QColor(Qt::white));
}

// A check box draws its mark only when checked, in each of the four symbol styles.
TEST(BillRenderer, CheckBoxMarks) {
    // Counts ink over pixels 0 to 39 in both axes, which is the whole 10 x 10 mm part.
    auto ink = [](const QString& value, int style) {
        QImage image;
        Render(OnePart(PartCheckBox, {0, 0, 100, 100}, {{"text", value}, {"symbolStyle", style}}), &image);
        int dark = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    for (int style = 0; style < 4; ++style) {
        EXPECT_GT(ink("1", style), 20) << style;
        // An unchecked box ("0") must leave no ink at all in this area, in every style.
        EXPECT_EQ(ink("0", style), 0) << style;
    }
}

// Every sample, filled as a cashier would, renders without a problem in both modes.
TEST(BillRenderer, SamplesRenderCleanly) {
    CBillDocument cheque = SampleBills::TransferCheque();
    // Each value is typical or near a limit for its part, for example the largest amount its cells
    // take.
    const QMap<QString, QString> values = {{"收款人", "上海某某贸易有限公司"},
                                           {"付款行名称", "中国某某银行上海分行"},
                                           {"出票人账号", "6222020200112233"},
                                           {"金额大写", "99999999.99"},
                                           {"金额", "99999999.99"},
                                           {"用途", "货款"},
                                           {"支付密码", "1234567890123456"},
                                           {"票据号码条码", "10203040"},
                                           {"票据号码", "10203040"},
                                           {"加急", "1"}};
    // Every fill is asserted, so a refused value stops the test and names the part.
    for (auto it = values.begin(); it != values.end(); ++it)
        ASSERT_TRUE(cheque.Part(cheque.FindPartByName(it.key()))->SetPartText(it.value()))
            << it.key().toStdString();
    CBillDocument slip = SampleBills::DepositSlip();
    slip.Part(slip.FindPartByName("日期"))->SetPartText("2026-01-05");
    slip.Part(slip.FindPartByName("户名"))->SetPartText("某某科技有限公司");
    slip.Part(slip.FindPartByName("账号"))->SetPartText("31001234567890123");
    slip.Part(slip.FindPartByName("金额"))->SetPartText("123456789.01");
    slip.Part(slip.FindPartByName("金额大写"))->SetPartText("123456789.01");
    // Both samples are rendered with face on and off, and any problem text is joined into the
    // failure message.
    for (const CBillDocument* doc : {&cheque, &slip})
        for (bool face : {true, false}) {
            QImage image;
            QStringList problems;
            PrintParamsStruct params;
            // The render is at resolution 150. Problems are collected in a list instead of failing
            // the render, so the test checks the list itself.
            ASSERT_EQ(CBillPrinter::RenderPage(*doc, params, 150, face, &image, &problems),
                      CBillPrinter::Printed);
            EXPECT_TRUE(problems.isEmpty())
                << doc->billName.toStdString() << ": " << problems.join("; ").toStdString();
        }
}

} // namespace
