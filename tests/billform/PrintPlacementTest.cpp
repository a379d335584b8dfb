/*
 * Prints one fixed test note to PDF through CBillPrinter, then reads the file back with poppler to
 * check the page size and where each printed word lands. It also checks which result codes bad
 * settings produce, and that a batch puts several notes into one file. Part rects are in tenths of
 * a millimetre, so a part's expected place on paper is its rect divided by ten, plus the note's
 * horizontal start on the sheet, plus the printer offsets. Each word is traced back to its part
 * through its first character, which is that label's one-character name.
 */
#include "PdfText.h"
#include "QtPrinters.h"
#include "billform/BillPrinter.h"
#include "billform/Formex.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Allowed gap, in millimetres, between where a word should land and where poppler reports it.
constexpr double kToleranceMm = 0.05;

// Three labels at known places, text set top-left in the pinned font, plus one part that must not print.
CBillDocument PlacementNote() {
    CBillDocument d;
    // In tenths of a millimetre: 1600 x 900 is a 160 x 90 mm note, which is the page size the
    // automatic-paper cases expect.
    d.width = 1600;
    d.height = 900;
    const struct {
        const char* name;
        BillRect rect;
        const char* text;
    } labels[] = {{"甲", {100, 150, 900, 300}, "甲方ABC"},
                  {"乙", {905, 423, 1500, 600}, "乙方123"},
                  {"丙", {30, 50, 700, 170}, "丙方XYZ"}};
    // Each text begins with its part's one-character name and has no space, so pdftotext reports
    // it as a single word that can be matched back by its first character.
    for (const auto& l : labels) {
        CBillPart* p = d.Part(d.AddPart(PartLabel, l.rect, QString::fromUtf8(l.name)));
        p->SetValue("text", QString::fromUtf8(l.text));
        p->SetValue("fontFamily", "WenQuanYi Zen Hei");
        p->SetValue("fontSize", 12.0);
        p->SetValue("hAlign", 0);
        p->SetValue("vAlign", 0);
        p->SetValue("print", true);
    }
    // With print off, this part must be left out of a normal print (the placement test expects
    // exactly three words) but must still appear on the face (the batch test expects four).
    CBillPart* hidden = d.Part(d.AddPart(PartEdit, {100, 700, 900, 800}, "不打印"));
    hidden->SetPartText("HIDDEN");
    hidden->SetValue("print", false);
    return d;
}

// In the cases, mode 0 makes the page the note's own size. The align and orientation codes are
// named by each case's label, and the size code is paired with the page size it must produce.
// noteX follows from the page width less 160 mm: centred on A4 gives (210 - 160) / 2 = 25, right
// on A4 gives 210 - 160 = 50, and centred on A3 or sideways A4 gives (297 - 160) / 2 = 68.5.
TEST(PrintPlacement, PartsLandAtTheirPlaceShiftedByTheOffsets) {
    const CBillDocument doc = PlacementNote();
    const struct {
        const char* what;
        int mode, align, size, orientation;
        double dx, dy;
        double pageW, pageH; // mm
        double noteX;        // where the note's left edge sits on the paper before the offset
    } cases[] = {
        {"automatic", 0, 0, 9, 1, 0, 0, 160, 90, 0},
        {"automatic, offsets", 0, 0, 9, 1, 7.3, -4.25, 160, 90, 0},
        {"A4 centred", 1, 0, 9, 1, 2.5, 3.5, 210, 297, 25},
        {"A4 left", 1, 1, 9, 1, -1.5, 12, 210, 297, 0},
        {"A4 right", 1, 2, 9, 1, 3, 0.7, 210, 297, 50},
        {"A3 centred", 1, 0, 8, 1, 0, 0, 297, 420, 68.5},
        {"A4 sideways centred", 1, 0, 9, 2, 1, 1, 297, 210, 68.5},
        {"custom B5 left", 2, 1, 13, 1, 4.4, 5.5, 182, 257, 0},
        {"custom A5 sideways right", 2, 2, 11, 2, 0, 2, 210, 148, 50},
    };
    // Every case writes the same file in this folder, so each read sees only that case's output.
    QTemporaryDir dir;
    for (const auto& c : cases) {
        PrintParamsStruct params;
        params.printer = dir.filePath("note.pdf");
        params.paperMode = c.mode;
        params.paperAlign = c.align;
        params.paperSize = c.size;
        params.orientation = c.orientation;
        params.offsetX = c.dx;
        params.offsetY = c.dy;
        // An ASSERT stops the whole test at the first failing case, and the case's label is
        // printed with the failure.
        ASSERT_EQ(CBillPrinter::PrintBill(doc, params), CBillPrinter::Printed) << c.what;
        const QList<PdfPage> pages = ReadPdf(params.printer);
        ASSERT_EQ(pages.size(), 1) << c.what;
        // Qt writes the media box in whole points.
        EXPECT_NEAR(pages[0].widthMm, c.pageW, 0.36) << c.what;
        EXPECT_NEAR(pages[0].heightMm, c.pageH, 0.36) << c.what;
        ASSERT_EQ(pages[0].words.size(), 3) << c.what;
        for (const Word& w : pages[0].words) {
            const CBillPart* part = doc.Part(doc.FindPartByName(w.text.left(1)));
            ASSERT_NE(part, nullptr) << w.text.toStdString();
            EXPECT_EQ(w.text, part->PartText());
            // For example, 甲 in "A4 centred" must sit at 25 + 100 / 10 + 2.5 = 37.5 mm.
            EXPECT_NEAR(w.xMm, c.noteX + part->Rect().left / 10.0 + c.dx, kToleranceMm)
                << c.what << " " << w.text.toStdString();
            // No paper offset is added vertically, because the note starts at the top of the sheet
            // in every case: 甲 in "A4 centred" must sit at 150 / 10 + 3.5 = 18.5 mm.
            EXPECT_NEAR(w.yMm, part->Rect().top / 10.0 + c.dy, kToleranceMm)
                << c.what << " " << w.text.toStdString();
        }
    }
}

TEST(PrintPlacement, ResultCodes) {
    const CBillDocument doc = PlacementNote();
    QTemporaryDir dir;
    // Each call starts from default settings with only the output file set, then applies one
    // change, so each expectation tests a single bad value.
    auto print = [&](auto change) {
        PrintParamsStruct p;
        p.printer = dir.filePath("codes.pdf");
        change(p);
        return CBillPrinter::PrintBill(doc, p);
    };
    EXPECT_EQ(print([](PrintParamsStruct& p) { p.orientation = 3; }), CBillPrinter::BadParameters);
    EXPECT_EQ(print([](PrintParamsStruct& p) { p.paperMode = 5; }), CBillPrinter::BadParameters);
    EXPECT_EQ(print([](PrintParamsStruct& p) { p.paperAlign = 3; }), CBillPrinter::BadParameters);
    EXPECT_EQ(print([](PrintParamsStruct& p) { p.offsetX = std::nan(""); }), CBillPrinter::BadParameters);
    // Size 11 prints A5 in custom mode in the placement test, yet paired with mode 1 it is refused
    // as a bad parameter: the same size code is judged by the mode.
    EXPECT_EQ(print([](PrintParamsStruct& p) {
                  p.paperMode = 1;
                  p.paperSize = 11;
              }),
              CBillPrinter::BadParameters);
    // An unknown size in custom mode is reported as unsupported paper, not as a bad parameter.
    EXPECT_EQ(print([](PrintParamsStruct& p) {
                  p.paperMode = 2;
                  p.paperSize = 9999;
              }),
              CBillPrinter::PaperNotSupported);
    EXPECT_EQ(print([](PrintParamsStruct& p) { p.printer = "no-such-printer-here"; }),
              CBillPrinter::PrinterError);
    // A PDF path whose folders do not exist fails the same way as an unknown printer name.
    EXPECT_EQ(print([&](PrintParamsStruct& p) { p.printer = dir.filePath("missing/dir/x.pdf"); }),
              CBillPrinter::PrinterError);
}

TEST(PrintPlacement, FaceShowsEverythingAndBatchMakesOneJob) {
    QTemporaryDir dir;
    CFormex formex;
    formex.SetDocument(PlacementNote());
    const QString pdf = dir.filePath("batch.pdf");
    formex.BeginBatchPrint();
    // The text of 甲 changes before each page, so each page must show the note as it stood when it
    // was added. The third argument shifts that page down by dy mm, as the position check below
    // confirms.
    for (double dy : {0.0, 1.0, 2.0}) {
        formex.SetPartText(formex.FindPartByName("甲"), QStringLiteral("甲%1").arg(dy));
        EXPECT_EQ(formex.PrintBillToBatch(pdf, 1, 0, dy, 0, 0, 9), 1);
    }
    // While a batch into batch.pdf is open, a request to print into a different file returns 0.
    EXPECT_EQ(formex.PrintBillToBatch(dir.filePath("other.pdf"), 1, 0, 0, 0, 0, 9), 0);
    EXPECT_EQ(formex.EndBatchPrint(), 1);
    const QList<PdfPage> pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto it = std::find_if(pages[i].words.begin(), pages[i].words.end(),
                                     [](const Word& w) { return w.text.startsWith(QStringLiteral("甲")); });
        ASSERT_NE(it, pages[i].words.end());
        // Both sides format the number the same way, so page i must read 甲0, 甲1 or 甲2.
        EXPECT_EQ(it->text, QStringLiteral("甲%1").arg(double(i)));
        // 15 mm is 甲's top of 150 tenths; the batch offset adds i mm on page i.
        EXPECT_NEAR(it->yMm, 15.0 + i, kToleranceMm);
    }
    // The face (a proof) also shows the part that does not print.
    PrintParamsStruct face;
    face.printer = dir.filePath("face.pdf");
    ASSERT_EQ(CBillPrinter::PrintBill(formex.Document(), face, nullptr, nullptr, CBillRenderer::Face), 1);
    const QList<PdfPage> facePages = ReadPdf(face.printer);
    ASSERT_EQ(facePages.size(), 1);
    // Four words: the three labels plus HIDDEN from the part whose print flag is off.
    EXPECT_EQ(facePages[0].words.size(), 4);
}

} // namespace
