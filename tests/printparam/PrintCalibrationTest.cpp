#include "billform/Formex.h"
#include "note/PrintCalibrationPage.h"
#include "note/ui/DlgPrintCalibration.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr double kDpi = 300;

// Where the page's note corner (its thick black corner mark) was printed, in millimetres.
QPointF PrintedCorner(const QImage& page) {
    int left = page.width(), top = page.height();
    for (int y = 0; y < page.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(row[x]) < 40) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
        }
    }
    return {left * 25.4 / kDpi, top * 25.4 / kDpi};
}

CBillDocument Cheque() {
    CFormex formex;
    EXPECT_TRUE(formex.LoadFromFile(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che"));
    return formex.Document();
}

// Printed onto a form whose note corner lies elsewhere, the page shows the shift; correcting the offsets by
// the measured shift puts the next print on the form's corner.
TEST(PrintCalibration, MeasuredShiftCorrectsTheOffsets) {
    const CBillDocument doc = Cheque();
    PrintParamsStruct params;
    params.paperMode = PrintParamsStruct::Standard;
    params.paperAlign = PrintParamsStruct::Left;
    params.offsetX = 3;
    params.offsetY = 4;
    QImage page;
    ASSERT_EQ(CPrintCalibrationPage::Render(doc, params, kDpi, &page), 1);
    const QPointF printed = PrintedCorner(page);
    EXPECT_NEAR(printed.x(), 3, 0.2);
    EXPECT_NEAR(printed.y(), 4, 0.2);
    const QPointF formCorner(5.5, 1.5);
    const QPointF corrected =
        CPrintCalibrationPage::Corrected(QPointF(params.offsetX, params.offsetY), printed - formCorner);
    params.offsetX = corrected.x();
    params.offsetY = corrected.y();
    ASSERT_EQ(CPrintCalibrationPage::Render(doc, params, kDpi, &page), 1);
    const QPointF after = PrintedCorner(page);
    EXPECT_NEAR(after.x(), formCorner.x(), 0.1);
    EXPECT_NEAR(after.y(), formCorner.y(), 0.1);
    // Bad parameters are refused as PrintBill refuses them.
    params.paperAlign = 5;
    EXPECT_EQ(CPrintCalibrationPage::Render(doc, params, kDpi, &page), 0);
}

TEST(PrintCalibration, DialogPrintsThePageAndReturnsCorrectedOffsets) {
    CScriptedPrompt prompt;
    SetPrompt(&prompt);
    QTemporaryDir dir;
    PrintParamsStruct params;
    params.printer = dir.filePath("calibration.pdf");
    params.paperMode = PrintParamsStruct::Standard;
    params.paperSize = PrintParamsStruct::kA3;
    params.offsetX = -1.5;
    params.offsetY = 2;
    CDlgPrintCalibration dialog(Cheque(), params);
    EXPECT_EQ(dialog.windowTitle(), "打印校准页");
    dialog.PrintButton()->click();
    EXPECT_GT(QFileInfo(params.printer).size(), 1000);
    dialog.ShiftXEdit()->setText("1.2");
    dialog.ShiftYEdit()->setText("-0.5");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dialog.CorrectedX(), -2.7);
    EXPECT_DOUBLE_EQ(dialog.CorrectedY(), 2.5);
    EXPECT_TRUE(prompt.Messages().isEmpty()) << "a PDF file needs no paper and the note fits A3";
    SetPrompt(nullptr);
}

// A 24 cm cheque on upright A4 would be cut off: the user is told before anything is printed.
TEST(PrintCalibration, NoteWiderThanThePaperIsWarnedAbout) {
    CScriptedPrompt prompt;
    SetPrompt(&prompt);
    QTemporaryDir dir;
    PrintParamsStruct params;
    params.printer = dir.filePath("cut.pdf");
    params.paperMode = PrintParamsStruct::Standard;
    params.paperSize = PrintParamsStruct::kA4;
    EXPECT_EQ(CPrintCalibrationPage::FitProblem(Cheque(), params),
              "票据（240×80毫米）超出所选纸张（210×297毫米），打印出来会被裁切。");
    EXPECT_EQ(CPrintCalibrationPage::PrintAsking(Cheque(), params), 0) << "unanswered: not printed";
    EXPECT_FALSE(QFileInfo::exists(params.printer));
    prompt.QueueAnswer(PromptAnswer::Yes);
    EXPECT_EQ(CPrintCalibrationPage::PrintAsking(Cheque(), params), 1);
    EXPECT_TRUE(QFileInfo::exists(params.printer));
    // Fed sideways the cheque fits.
    params.orientation = PrintParamsStruct::Sideways;
    EXPECT_TRUE(CPrintCalibrationPage::FitProblem(Cheque(), params).isEmpty());
    SetPrompt(nullptr);
}

// No such printer: the user is told so in words and offered a PDF file instead of an error code.
TEST(PrintCalibration, MissingPrinterOffersAPdfFile) {
    CScriptedPrompt prompt;
    SetPrompt(&prompt);
    QTemporaryDir dir;
    PrintParamsStruct params;
    params.printer = "NoSuchPrinter";
    params.paperMode = PrintParamsStruct::Standard;
    params.paperSize = PrintParamsStruct::kA3;
    EXPECT_EQ(CPrintCalibrationPage::PrintAsking(Cheque(), params), 0);
    ASSERT_EQ(prompt.Messages().size(), 1);
    EXPECT_EQ(prompt.Messages()[0], "找不到打印机“NoSuchPrinter”。\n是否把校准页打印到PDF文件?");
    prompt.QueueAnswer(PromptAnswer::Yes);
    prompt.QueueText(dir.filePath("instead"));
    EXPECT_EQ(CPrintCalibrationPage::PrintAsking(Cheque(), params), 1);
    EXPECT_GT(QFileInfo(dir.filePath("instead.pdf")).size(), 1000);
    SetPrompt(nullptr);
}

} // namespace
