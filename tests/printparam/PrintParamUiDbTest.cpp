/*
 * Drives the print-parameter dialogs against a real database and a fake printer list, then checks
 * what they wrote back. FakePrinters supplies two installed printers and their papers, and every
 * lookup of a printer outside that list goes through ReportOpenError, which is how the
 * missing-printer test gets its messages. Each test builds a dialog, sets its widgets as a user
 * would, calls accept() or a save method, and reads the stored rows back through Stored, the
 * fixture's queries or CReportPrintParam. Prompts raised by the code under test collect in
 * m_prompt, so tests can assert the exact messages shown.
 */
#include "PrintParamFixture.h"

#include "note/ReportPrintParam.h"
#include "note/ui/DlgDefaultPrnParam.h"
#include "note/ui/DlgPrintFontSet.h"
#include "note/ui/DlgPrintNoteParamSetup.h"
#include "note/ui/DlgPrintNoteParamSetupC.h"
#include "platform/AppPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Two printers of two drivers; "Gone" is a printer that has disappeared.
class FakePrinters : public CPrinterInfo {
public:
    // List order matters: with no default printer, the single-sheet dialog is expected to land on
    // P1, the first entry.
    QList<PrinterInfoStruct> ListPrinters() const override { return {{"P1", "Drv One"}, {"P2", "Drv Two"}}; }
    QString GetDefaultPrinter() const override { return "P1"; }
    // An unknown name, such as a printer that a stored record still names, reports an open error
    // on each lookup and yields an empty driver.
    QString GetDriverName(const QString& printer) const override {
        for (const auto& p : ListPrinters())
            if (p.printerName == printer)
                return p.driverName;
        ReportOpenError(printer);
        return {};
    }
    // Each paper is a size code, width, height and name. The third code is built from
    // kOwnPaperBase, and the dialogs store that paper in custom mode 2. An unknown printer gets no
    // papers, after GetDriverName has already reported it.
    QList<PaperInfoStruct> ListPapers(const QString& printer) const override {
        if (GetDriverName(printer).isEmpty())
            return {};
        return {{11, 1480, 2100, "A5"}, {9, 2100, 2970, "A4"}, {kOwnPaperBase + 7, 2410, 930, "支票纸"}};
    }
};

// The same printers on a system without a default printer.
class NoDefaultPrinters : public FakePrinters {
public:
    // An empty name stands for no default, so the dialog must fall back to an installed printer.
    QString GetDefaultPrinter() const override { return {}; }
};

class PrintParamUiDbTest : public PrintParamFixture {
protected:
    // Reads back the CN_PrinterParam row for a note and print type; the tests use 0 with the
    // single-sheet dialog and 1 with the continuous one. The host is not in the filter, so the
    // first matching row is read. A missing row fails the test with the note's id and leaves the
    // fields default-constructed.
    PrinterParamStruct Stored(const QString& note, int type = 0) {
        CAdoRecordSet rs(&Db());
        PrinterParamStruct r;
        EXPECT_TRUE(rs.Open("SELECT * FROM CN_PrinterParam WHERE NoteID=? AND PrintType=?", {note, type}));
        EXPECT_FALSE(rs.IsEOF()) << note.toStdString();
        rs.GetValue("PrinterName", r.printerName);
        rs.GetValue("DriverName", r.driverName);
        rs.GetValue("PrintX", r.printX);
        rs.GetValue("PrintY", r.printY);
        rs.GetValue("PaperMode", r.paperMode);
        rs.GetValue("PaperSize", r.paperSize);
        rs.GetValue("PaperName", r.paperName);
        rs.GetValue("PaperAlign", r.paperAlign);
        rs.GetValue("MicroAdjust", r.microAdjust);
        return r;
    }
    // Used by every test except the one that needs a system without a default printer.
    FakePrinters m_printers;
};

// Returns item texts in box order, so one assertion can compare a whole paper list, labels
// included.
QStringList Items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

TEST_F(PrintParamUiDbTest, SingleSheetShowsOffsetsTwentyLargerAndStoresThemTwentySmaller) {
    {
        CDlgPrintNoteParamSetup dialog("{N1}", "a", &m_printers, &Db());
        EXPECT_EQ(dialog.windowTitle(), "打印参数设置");
        // FoundStep tells which lookup supplied the values. It is −1 with an empty table, 1 once
        // this note and host have a row, and 2 when only another note's row for the printer
        // exists.
        EXPECT_EQ(dialog.FoundStep(), -1);
        EXPECT_EQ(dialog.PrinterBox()->currentText(), "P1"); // the default printer
        EXPECT_EQ(dialog.LeftEdit()->text(), "20.0");
        EXPECT_EQ(dialog.TopEdit()->text(), "20.0");
        EXPECT_TRUE(dialog.A4Radio()->isChecked());
        EXPECT_TRUE(dialog.AlignRadio(0)->isChecked());
        EXPECT_EQ(Items(dialog.PaperBox()),
                  QStringList({"A5 (1480 X 2100)", "A4 (2100 X 2970)", "支票纸 (2410 X 930)"}));
        EXPECT_EQ(dialog.PaperBox()->currentIndex(), 1); // A4 when the record's paper is not a custom one
        // Standard-size mode keeps the paper list disabled. Switching to custom enables the list
        // and disables right alignment (AlignRadio(2)).
        EXPECT_FALSE(dialog.PaperBox()->isEnabled());
        EXPECT_TRUE(dialog.AlignRadio(2)->isEnabled());
        EXPECT_FALSE(dialog.CalibrateButton()->isEnabled()); // no note document given
        dialog.CustomRadio()->setChecked(true);
        EXPECT_TRUE(dialog.PaperBox()->isEnabled());
        EXPECT_FALSE(dialog.AlignRadio(2)->isEnabled());
        dialog.PaperBox()->setCurrentIndex(2);
        dialog.LeftEdit()->setText("15.5");
        dialog.TopEdit()->setText("3");
        // The dialog lives in its own block, so the one opened below starts only from what was
        // stored.
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    PrinterParamStruct r = Stored("{N1}");
    EXPECT_DOUBLE_EQ(r.printX, -4.5);
    EXPECT_DOUBLE_EQ(r.printY, -17);
    EXPECT_EQ(r.printerName, "P1");
    EXPECT_EQ(r.driverName, "Drv One");
    // Custom paper stores mode 2 with the printer's own paper code and name, not A4's.
    EXPECT_EQ(r.paperMode, 2);
    EXPECT_EQ(r.paperSize, CPrinterInfo::kOwnPaperBase + 7);
    EXPECT_EQ(r.paperName, "支票纸");
    {
        CDlgPrintNoteParamSetup dialog("{N1}", "a", &m_printers, &Db());
        EXPECT_EQ(dialog.FoundStep(), 1);
        EXPECT_EQ(dialog.LeftEdit()->text(), "15.5");
        // Offsets are shown with one decimal, so the 3 typed earlier comes back as 3.0.
        EXPECT_EQ(dialog.TopEdit()->text(), "3.0");
        EXPECT_TRUE(dialog.CustomRadio()->isChecked());
        EXPECT_EQ(dialog.PaperBox()->currentIndex(), 2);
        // A3, right aligned.
        dialog.A3Radio()->setChecked(true);
        dialog.AlignRadio(2)->setChecked(true);
        dialog.accept();
    }
    r = Stored("{N1}");
    // A3 mode stores 1, with size code 8 and name A3, in place of the custom paper. The table
    // still holds one row, so saving again updates the row rather than adding one.
    EXPECT_EQ(r.paperMode, 1);
    EXPECT_EQ(r.paperSize, 8);
    EXPECT_EQ(r.paperName, "A3");
    EXPECT_EQ(r.paperAlign, 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrinterParam"), 1);
    // No prompt is raised anywhere in the round trip.
    EXPECT_TRUE(m_prompt.Messages().isEmpty()) << m_prompt.Messages().join('|').toStdString();
}

// Offsets belong to a printer: choosing another one shows and saves that printer's, never the first one's.
TEST_F(PrintParamUiDbTest, ChoosingAnotherPrinterLooksItsParametersUp) {
    // P1's row would show 21.0, and P2's row shows 27.0 and 28.0 with A3 settings. Switching the
    // box must re-read the row for the chosen printer, so P1's values never reach P2.
    Save("{N1}", "a", "P1", "Drv One", 1, 1);
    Save("{N1}", "a", "P2", "Drv Two", 7, 8, 1, 0, 1, 8);
    CDlgPrintNoteParamSetup dialog("{N1}", "a", &m_printers, &Db());
    ASSERT_EQ(dialog.PrinterBox()->currentText(), "P1");
    EXPECT_EQ(dialog.LeftEdit()->text(), "21.0");
    dialog.PrinterBox()->setCurrentText("P2");
    EXPECT_EQ(dialog.LeftEdit()->text(), "27.0");
    EXPECT_EQ(dialog.TopEdit()->text(), "28.0");
    EXPECT_TRUE(dialog.A3Radio()->isChecked());
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting writes only P2's row; P1's stored X stays 1.
    EXPECT_DOUBLE_EQ(Db().QueryDouble("SELECT PrintX FROM CN_PrinterParam WHERE PrinterName='P2'"), 7);
    EXPECT_DOUBLE_EQ(Db().QueryDouble("SELECT PrintX FROM CN_PrinterParam WHERE PrinterName='P1'"), 1);
    EXPECT_EQ(Db().QueryLong("SELECT PaperSize FROM CN_PrinterParam WHERE PrinterName='P2'"), 8);
}

// With NoDefaultPrinters the box settles on P1, picks up its row (4 + 20 = 24.0) and lists its
// three papers.
TEST_F(PrintParamUiDbTest, WithoutADefaultPrinterTheBoxStartsOnARealOne) {
    Save("{N1}", "a", "P1", "Drv One", 4, 4);
    NoDefaultPrinters printers;
    CDlgPrintNoteParamSetup dialog("{N1}", "a", &printers, &Db());
    EXPECT_EQ(dialog.PrinterBox()->currentText(), "P1");
    EXPECT_EQ(dialog.LeftEdit()->text(), "24.0");
    EXPECT_EQ(dialog.PaperBox()->count(), 3);
}

// N2 is another note whose row uses P1 of Drv One; N3 uses P2 of Drv Two.
TEST_F(PrintParamUiDbTest, SingleSheetSyncsEveryNoteOfTheDriverAndRefusesBadInput) {
    Save("{N2}", "b", "P1", "Drv One", 1, 1);
    Save("{N3}", "c", "P2", "Drv Two", 1, 1);
    CDlgPrintNoteParamSetup dialog("{N1}", "a", &m_printers, &Db());
    // N1 has no row of its own and starts from that borrowed row: 1 + 20 = 21.0.
    EXPECT_EQ(dialog.FoundStep(), 2); // P1's row of another note and host
    EXPECT_EQ(dialog.LeftEdit()->text(), "21.0");
    dialog.LeftEdit()->setText("abc");
    // A non-numeric offset is refused with a prompt and the dialog stays open, so the same dialog
    // can be accepted again below.
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_prompt.Messages(), QStringList({"左边距和上边距必须是数字。"}));
    dialog.LeftEdit()->setText("25");
    // Sync copies the offsets to each note whose row uses the same driver. 25 − 20 = 5 lands on N1
    // and N2, while N3 of Drv Two keeps 1.
    dialog.SyncBox()->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(Stored("{N1}").printX, 5);
    EXPECT_DOUBLE_EQ(Stored("{N2}").printX, 5);
    EXPECT_DOUBLE_EQ(Stored("{N3}").printX, 1);
}

TEST_F(PrintParamUiDbTest, APrinterThatCannotBeOpenedIsReportedAndNothingIsSaved) {
    // Both the note's stored row and its last print record name a printer that FakePrinters does
    // not list.
    Save("{N1}", "a", "Gone", "Drv Gone", 2, 2);
    // The print record table must exist before the raw insert below.
    ASSERT_TRUE(CPrintParamInfo(&Db()).EnsurePrintRecordTable());
    ASSERT_TRUE(
        Db().Execute("INSERT INTO CN_NotePrintInfo (NoteID,HostName,PrintDevice,DriverName,PrintOrient,"
                     "PrintType) VALUES ('{N1}','a','Gone','Drv Gone',1,0)"));
    CDlgPrintNoteParamSetup dialog("{N1}", "a", &m_printers, &Db());
    // The recorded printer stays in the box even though it is not installed. It shows its offsets
    // (2 + 20 = 22.0) and no papers.
    EXPECT_EQ(dialog.PrinterBox()->currentText(), "Gone");
    EXPECT_EQ(dialog.LeftEdit()->text(), "22.0");
    EXPECT_EQ(dialog.PaperBox()->count(), 0);
    dialog.LeftEdit()->setText("30");
    dialog.accept();
    // Accept is refused. By then the printer has been reported twice, and the stored X is still 2.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_prompt.Messages(), QStringList({"打开打印机错误(1030)\nGone", "打开打印机错误(1030)\nGone"}));
    EXPECT_DOUBLE_EQ(Stored("{N1}").printX, 2);
}

TEST_F(PrintParamUiDbTest, ContinuousPaperTakesACustomPaperAndTheLengthAdjustment) {
    // The continuous-paper dialog writes rows with PrintType 1; the print record inserted here has
    // PrintType 0.
    ASSERT_TRUE(CPrintParamInfo(&Db()).EnsurePrintRecordTable());
    // The printer last used for single sheets is proposed for continuous paper too.
    ASSERT_TRUE(
        Db().Execute("INSERT INTO CN_NotePrintInfo (NoteID,HostName,PrintDevice,DriverName,PrintOrient,"
                     "PrintType) VALUES ('{N1}','a','P2','Drv Two',1,0)"));
    {
        CDlgPrintNoteParamSetupC dialog("{N1}", "a", &m_printers, &Db());
        EXPECT_EQ(dialog.windowTitle(), "打印参数设置－连续纸");
        EXPECT_EQ(dialog.PrinterBox()->currentText(), "P2");
        // No continuous row exists yet, so the offset shows the 20.0 default while the printer
        // comes from the single-sheet print record.
        EXPECT_EQ(dialog.LeftEdit()->text(), "20.0");
        dialog.PaperBox()->setCurrentIndex(2);
        // The micro adjustment is stored as entered; 18 − 20 gives the stored X of −2.
        dialog.MicroAdjustBox()->setValue(-15);
        dialog.LeftEdit()->setText("18");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const PrinterParamStruct r = Stored("{N1}", 1);
    EXPECT_EQ(r.printerName, "P2");
    EXPECT_EQ(r.driverName, "Drv Two");
    EXPECT_DOUBLE_EQ(r.printX, -2);
    // Continuous paper is stored in custom mode with alignment 1, which this dialog never set.
    EXPECT_EQ(r.paperMode, 2);
    EXPECT_EQ(r.paperAlign, 1);
    EXPECT_EQ(r.paperName, "支票纸");
    EXPECT_EQ(r.microAdjust, -15);
    // A second dialog reads the same row back into the spin box, the paper index and the offset.
    CDlgPrintNoteParamSetupC again("{N1}", "a", &m_printers, &Db());
    EXPECT_EQ(again.MicroAdjustBox()->value(), -15);
    EXPECT_EQ(again.PaperBox()->currentIndex(), 2);
    EXPECT_EQ(again.LeftEdit()->text(), "18.0");
}

// The defaults dialog edits per-driver default offsets and shows them as stored, without the 20
// that the note dialogs add.
TEST_F(PrintParamUiDbTest, DefaultsDialogShowsStoredOffsetsAndSavesAndImports) {
    QFile ini(CAppPaths::ConfigFile("defaultPrinter.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // After import, VERTLeftEdge shows as the left offset in direction 0 and HORZTopEdge as the
    // top offset in direction 1.
    ini.write("[Drv One]\nVERTLeftEdge=-4.5\nHORZTopEdge=3\nBox=3\n");
    ini.close();
    CDlgDefaultPrnParam dialog(&m_printers, &Db());
    EXPECT_EQ(dialog.windowTitle(), "内置打印参数");
    ASSERT_EQ(dialog.DriverList()->count(), 2); // the drivers of this machine's printers
    // Nothing is stored before the import, hence 0.0.
    EXPECT_EQ(dialog.LeftEdit()->text(), "0.0");
    ASSERT_TRUE(dialog.ImportFile());
    dialog.DriverList()->setCurrentRow(0);
    EXPECT_EQ(dialog.DriverList()->currentItem()->text(), "Drv One");
    EXPECT_EQ(dialog.SystemBox()->currentText(), "WIN2K");
    EXPECT_EQ(dialog.LeftEdit()->text(), "-4.5"); // as stored: no 20 mm here
    EXPECT_EQ(dialog.TopEdit()->text(), "0.0");
    EXPECT_TRUE(dialog.ModeRadio(1)->isChecked());
    EXPECT_TRUE(dialog.AlignRadio(1)->isChecked()); // "Box" 3 became 1
    // Mode 1 offers built-in standard papers, not the printer's list: A3 appears although no fake
    // printer has it.
    EXPECT_EQ(Items(dialog.PaperBox()), QStringList({"A4 (2100X2970)", "A3 (2970X4200)"}));
    dialog.DirectionBox()->setCurrentIndex(1);
    EXPECT_EQ(dialog.TopEdit()->text(), "3.0");
    // A custom paper of a printer of the driver, saved for the 9x family.
    dialog.DirectionBox()->setCurrentIndex(0);
    // System index 0 has no stored entry for this driver and direction, hence 0.0.
    dialog.SystemBox()->setCurrentIndex(0);
    EXPECT_EQ(dialog.LeftEdit()->text(), "0.0");
    // Custom mode lists the papers of a printer using this driver, which is P1 here.
    dialog.ModeRadio(2)->setChecked(true);
    EXPECT_EQ(Items(dialog.PaperBox()),
              QStringList({"A5 (1480X2100)", "A4 (2100X2970)", "支票纸 (2410X930)"}));
    dialog.PaperBox()->setCurrentIndex(0);
    dialog.LeftEdit()->setText("2.5");
    // SaveCurrent writes only the shown system and direction. The record reads back with 0 as the
    // argument after the driver, while reading with 1 still finds the imported value.
    ASSERT_TRUE(dialog.SaveCurrent());
    PrinterParamStruct r;
    ASSERT_TRUE(CPrintParamInfo(&Db()).GetDefaultPrinterParam("Drv One", 0, 1, r));
    EXPECT_DOUBLE_EQ(r.printX, 2.5);
    EXPECT_EQ(r.paperMode, 2);
    EXPECT_EQ(r.paperSize, 11);
    EXPECT_EQ(r.paperName, "A5");
    EXPECT_EQ(dialog.LeftEdit()->text(), "2.5");
    ASSERT_TRUE(CPrintParamInfo(&Db()).GetDefaultPrinterParam("Drv One", 1, 1, r));
    EXPECT_DOUBLE_EQ(r.printX, -4.5); // the NT default is untouched
}

TEST_F(PrintParamUiDbTest, FontOptionsRefuseDifferentHeightsOnOneLineAndKeepPerUser) {
    {
        // The dialog's grid cells become named CReportPrintParam parameters for the same three
        // constructor values; a different last value keeps separate settings.
        CDlgPrintFontSet dialog(7, 1, 5, &Db());
        EXPECT_EQ(dialog.windowTitle(), "打印选项");
        QTableWidget* grid = dialog.Grid();
        // RowOf finds a row by its label, so the test does not depend on row order.
        ASSERT_EQ(grid->rowCount(), 11);
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "字体");
        const int left = dialog.RowOf("表头左边第一行"), right = dialog.RowOf("表头右边第一行");
        EXPECT_EQ(grid->item(left, CDlgPrintFontSet::ColFont)->text(), "@默认");
        // The left and right first header rows share a printed line. Giving only one of them
        // height 8 must be refused.
        grid->item(left, CDlgPrintFontSet::ColRowHeight)->setText("8");
        // A font cell holds a name and a size separated by a comma. Saving splits it into the 字体名称
        // and 字体大小 parameters.
        grid->item(left, CDlgPrintFontSet::ColFont)->setText("Noto Sans CJK SC,11");
        grid->item(dialog.RowOf("主标题"), CDlgPrintFontSet::ColText)->setText("银行存款日记账");
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(m_prompt.Messages(), QStringList({"同一行行高必须相同!"}));
        // The refusal happens before any parameter is written.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_ReportPrintParam"), 0);
        grid->item(right, CDlgPrintFontSet::ColRowHeight)->setText("8");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Parameter names are the row label followed by a suffix. Untouched rows keep their defaults,
    // such as @默认 for the body font.
    CReportPrintParam params(7, 1, 5, &Db());
    EXPECT_EQ(params.GetParam("表头左边第一行字体名称"), "Noto Sans CJK SC");
    EXPECT_EQ(params.GetParamInt("表头左边第一行字体大小"), 11);
    EXPECT_EQ(params.GetParamInt("表头右边第一行行高"), 8);
    EXPECT_EQ(params.GetParam("主标题文字"), "银行存款日记账");
    EXPECT_EQ(params.GetParam("正文字体名称"), "@默认");
    CDlgPrintFontSet again(7, 1, 5, &Db());
    EXPECT_EQ(again.Grid()->item(again.RowOf("表头左边第一行"), CDlgPrintFontSet::ColFont)->text(),
              "Noto Sans CJK SC,11");
    // RestoreDefaults resets the grid cells: the font goes back to @默认 and the title text becomes
    // empty.
    again.RestoreDefaults();
    EXPECT_EQ(again.Grid()->item(again.RowOf("表头左边第一行"), CDlgPrintFontSet::ColFont)->text(), "@默认");
    EXPECT_EQ(again.Grid()->item(again.RowOf("主标题"), CDlgPrintFontSet::ColText)->text(), "");
    // With 6 as the last argument, none of the title saved under 5 shows.
    CDlgPrintFontSet otherUser(7, 1, 6, &Db());
    EXPECT_EQ(otherUser.Grid()->item(otherUser.RowOf("主标题"), CDlgPrintFontSet::ColText)->text(), "");
}

} // namespace
