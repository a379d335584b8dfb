/*
 * Drives the bank journal's UI against a live database: the journal window's listing, posting and
 * output rights, its paged print and Excel export, the entry dialog in continuous and check-only
 * modes, and the cash-word and cash-count dialogs. Each test starts from a fixture SetUp that
 * makes one enabled bank account, plus a helper that saves entries to that account. Checks read
 * results back through the widgets, through LastMessage and through direct SQL on the CN_ tables.
 * Widget grabs are saved only when PAVLIN_SCREENSHOT_DIR names a directory.
 */
#include "JournalFixture.h"
#include "billform/PdfText.h"
#include "journal/AcctBookEntryFlow.h"
#include "journal/AcctBookInfo.h"
#include "journal/CashCheck.h"
#include "journal/ui/DlgAcctBalanceCheck.h"
#include "journal/ui/DlgAcctBookEdit.h"
#include "journal/ui/DlgCashCheck.h"
#include "journal/ui/DlgCashWord.h"
#include "journal/ui/ViewAcctBook.h"
#include "support/XlsxSheetXml.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Every test gets one enabled bank account in m_bank, opened in January 2026 with 5000 as both
// balance and bank balance, so the opening check passes and Enable succeeds.
class AcctBookUiDb : public JournalFixture {
protected:
    void SetUp() override {
        JournalFixture::SetUp();
        // A skipped fixture returns before touching the database, leaving m_bank at 0.
        if (IsSkipped())
            return;
        m_bank = Acct("工行基本户", QDate(2026, 1, 1), AcctInfoStruct::Bank, 5000, 5000);
        ASSERT_TRUE(CAcctFlow(Ctx()).Enable(m_bank));
        // Clears the prompt recorder so the enable step's message is not what LastMessage reports
        // later in a test.
        m_prompt.Clear();
    }
    // Saves one entry on m_bank through the entry flow, failing the test with the flow's own
    // message if Save refuses; the returned id is what the later selection checks match against.
    int Entry(const QDate& date, double debit, double credit, const QString& summary) {
        AcctBookStruct e = CAcctBookEntryFlow(Ctx()).NewEntry(m_bank, date);
        e.debit = debit;
        e.credit = credit;
        e.summary = summary;
        EXPECT_TRUE(CAcctBookEntryFlow(Ctx()).Save(e)) << LastMessage().toStdString();
        return e.id;
    }
    int m_bank = 0;
};

TEST_F(AcctBookUiDb, JournalWindowListsTotalsAndPostsOnlyEntries) {
    const int a = Entry(QDate(2026, 1, 5), 1200, 0, "收货款");
    Entry(QDate(2026, 1, 5), 0, 200.5, "付运费");
    Entry(QDate(2026, 1, 20), 0, 6000, "付材料款");
    CViewAcctBook view(Ctx());
    view.SetAccount(m_bank, QDate(2026, 1, 1), QDate(2026, 1, 31));
    EXPECT_EQ(view.Status()->text(), "显示日记账，返回：3条记录");
    EXPECT_TRUE(view.HeadingText().startsWith("银行日记账\n账户名称：工行基本户  账号：6222-工行基本户"));
    const CListModel* m = view.List()->Model();
    // The 1 + 3 + 2 + 2 = 8 shown rows hold the three entries, which fall on two dates (the 5th
    // and the 20th). AllIds yields only three ids, so the other five rows carry no entry.
    ASSERT_EQ(m->RowShownCount(), 1 + 3 + 2 + 2);
    EXPECT_EQ(view.AllIds().size(), 3);

    // Posting a selection that holds a total row posts the entries only.
    view.List()->Table()->selectAll();
    view.Post(true, false);
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook WHERE IsAudited=1"), 3);
    view.SelectIds({a});
    EXPECT_EQ(view.SelectedIds(), QList<int>{a});
    // Post(false, ...) on a selection holding only a clears its audited flag, so two of the three
    // stay posted.
    view.Post(false, false);
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook WHERE IsAudited=1"), 2);

    EXPECT_TRUE(view.MayOutput());
    // With ACCTOUTPUT in the context list, MayOutput refuses and leaves the no-print-or-export
    // message.
    CViewAcctBook denied(Ctx({"ACCTOUTPUT"}));
    EXPECT_FALSE(denied.MayOutput());
    EXPECT_EQ(LastMessage(), "您没有打印与导出的权限。");

    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        view.resize(1100, 420);
        EXPECT_TRUE(view.grab().save(dir + "/journal-view.png"));
    }
}

TEST_F(AcctBookUiDb, PrintedJournalCarriesAcrossPagesAndItsWorkbookBandsTheTotals) {
    // Two months of entries, two a day: more rows than one page holds.
    for (int i = 0; i < 100; ++i)
        Entry(QDate(2026, 1 + i / 50, 1 + (i % 50) / 2), i % 3 ? 100 : 0, i % 3 ? 0 : 40,
              QString("第%1笔").arg(i));
    // The loop puts i below 50 in January and the rest in February, on day 1 + (i % 50) / 2, so
    // days 1 to 25 each take two entries. An i divisible by 3 gives a credit of 40 and any other a
    // debit of 100; for example, i = 51 is a 40 credit on February 1.
    CViewAcctBook view(Ctx());
    view.SetAccount(m_bank, QDate(2026, 1, 1), QDate(2026, 2, 28));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("journal.pdf");
    {
        // The printer lives in its own scope so it is destroyed, and the PDF written out, before
        // PdfText reads the file.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        view.List()->PrintTo(printer);
    }
    // Pages are split on form feeds. At least three are needed so that some page carries both the
    // brought-forward and the carried-forward row.
    const QStringList pages = PdfText(pdf).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    // The figures after a carry row's caption, blanks squeezed.
    auto carried = [](const QString& page, const QString& label) {
        // Without the dot-matches-newline option, the capture stops at the end of the caption's
        // line, so only that row's figures are compared.
        const QRegularExpression line(label + "(.*)");
        return line.match(page).captured(1).simplified();
    };
    for (int k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE(k);
        const QString& page = pages[k];
        EXPECT_TRUE(page.contains("制表人："));
        EXPECT_TRUE(page.contains(
            QRegularExpression(QString("第\\s*%1\\s*页\\s*共\\s*%2\\s*页").arg(k + 1).arg(pages.size()))));
        // Only the first page lacks the brought-forward row and only the last lacks the
        // carried-forward row.
        EXPECT_EQ(page.count("承前页"), k > 0 ? 1 : 0);
        EXPECT_EQ(page.count("过次页"), k + 1 < pages.size() ? 1 : 0);
        if (k > 0) {
            EXPECT_FALSE(carried(page, "承前页").isEmpty());
            EXPECT_EQ(carried(page, "承前页"),
                      carried(pages[k - 1], "过次页")); // the same figures both sides
        }
    }
    // The final entry, i = 99, must reach the last page, so no row is lost at a page break.
    EXPECT_TRUE(pages.last().contains("第99笔"));

    // The window's Excel export: totals bold on a fill, amounts numbers, the header frozen under the title.
    const QString book = dir.filePath("journal.xlsx");
    ASSERT_TRUE(view.List()->ExportTo(CListExport::Xlsx, book));
    const XlsxSheetXml sheet(book);
    // A ySplit of 2 freezes two rows, the title and the header, which is why the first entry row
    // must lie past row 2.
    EXPECT_TRUE(sheet.Pane().contains("ySplit=\"2\"")) << sheet.Pane().toStdString();
    const int entry = sheet.RowOf("第0笔"); // a credit of 40 in column I
    ASSERT_GT(entry, 2);
    // An entry's amount is stored as a number but has no fill, which sets it apart from the total
    // rows checked below.
    EXPECT_TRUE(sheet.IsNumber(QString("I%1").arg(entry)));
    EXPECT_FALSE(sheet.IsFilled(QString("I%1").arg(entry)));
    for (const char* caption : {"日合计", "月合计", "年累计"}) {
        SCOPED_TRACE(caption);
        // Each total caption lies below the first entry row; columns A, D, H and K of its row are
        // filled and bold, and H and K hold numbers.
        const int row = sheet.RowOf(caption);
        ASSERT_GT(row, entry);
        for (const char* column : {"A", "D", "H", "K"}) {
            const QString ref = column + QString::number(row);
            EXPECT_TRUE(sheet.IsFilled(ref)) << ref.toStdString();
            EXPECT_TRUE(sheet.IsBold(ref)) << ref.toStdString();
        }
        EXPECT_TRUE(sheet.IsNumber(QString("H%1").arg(row)));
        EXPECT_TRUE(sheet.IsNumber(QString("K%1").arg(row)));
    }

    const QString shots = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // The preview repaints through paintRequested, so it uses the same PrintTo path as the
        // PDF. Page 2 is also rendered from the PDF by pdftoppm at 70 dpi, whose exit code must be
        // 0.
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                         [&view](QPrinter* p) { view.List()->PrintTo(*p); });
        preview.resize(900, 1000);
        preview.updatePreview();
        preview.setCurrentPage(2);
        preview.fitToWidth();
        EXPECT_TRUE(preview.grab().save(shots + "/journal-print-preview.png"));
        EXPECT_EQ(QProcess::execute("pdftoppm", {"-png", "-r", "70", "-f", "2", "-l", "2", "-singlefile", pdf,
                                                 shots + "/journal-print-page2"}),
                  0);
    }
}

TEST_F(AcctBookUiDb, EntryDialogKeepsGoingWithContinuousOperation) {
    CDlgAcctBookEdit dlg(Ctx(), CAcctBookEntryFlow(Ctx()).NewEntry(m_bank, QDate(2026, 2, 3)));
    EXPECT_EQ(dlg.windowTitle(), "增加日记账");
    // With Continuous ticked, accept saves and keeps the dialog open, clearing the amount but
    // keeping the date for the next entry.
    dlg.Continuous()->setChecked(true);
    dlg.DebitEdit()->setValue(88.8);
    dlg.SummaryBox()->setEditText("收押金");
    dlg.accept();
    EXPECT_EQ(dlg.SavedCount(), 1);
    EXPECT_NE(dlg.result(), QDialog::Accepted); // still open for the next entry
    EXPECT_DOUBLE_EQ(dlg.DebitEdit()->value(), 0);
    EXPECT_EQ(dlg.DateEdit()->date(), QDate(2026, 2, 3));

    dlg.accept(); // nothing typed: refused, nothing stored
    EXPECT_EQ(LastMessage(), "借贷金额不能全为零或全不为零。");
    EXPECT_EQ(dlg.SavedCount(), 1);
    // The single stored row is the first save, which shows the refused accept wrote nothing.
    EXPECT_EQ(Conn().QueryString("SELECT Summary FROM CN_AcctBook"), "收押金");

    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        dlg.DebitEdit()->setValue(1500);
        dlg.SummaryBox()->setEditText("收货款");
        EXPECT_TRUE(dlg.grab().save(dir + "/journal-entry.png"));
    }
}

TEST_F(AcctBookUiDb, EntryOfANoteIsCheckedAndHandedBackUnstored) {
    AcctBookStruct made = CAcctBookEntryFlow(Ctx()).NewEntry(m_bank, QDate(2026, 2, 3));
    made.summary = "付货款";
    CDlgAcctBookEdit dlg(Ctx(), made);
    // In check-only mode, accept still refuses a both-zero entry; a valid one closes the dialog
    // with the edits available in Entry(), and no row is written.
    dlg.SetCheckOnly(true);
    dlg.accept();
    EXPECT_EQ(LastMessage(), "借贷金额不能全为零或全不为零。");
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    dlg.CreditEdit()->setValue(66);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dlg.Entry().credit, 66);
    EXPECT_EQ(dlg.Entry().summary, "付货款");
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook"), 0); // the maker stores it
}

TEST_F(AcctBookUiDb, CashWordsAndCashCount) {
    CDlgCashWord words(Ctx());
    // The third field, text, starts empty, so Store refuses with the empty-name message until text
    // is set.
    CashWordStruct w{0, "收", "", {}};
    EXPECT_FALSE(words.Store(w));
    EXPECT_EQ(LastMessage(), "出纳类别名称不能为空。");
    w.text = "收款";
    EXPECT_TRUE(words.Store(w));
    EXPECT_EQ(words.Table()->rowCount(), 1);
    words.Remove(); // nothing chosen
    EXPECT_EQ(LastMessage(), "请选中有效的行。");

    // The cash account's balance is 300; the 100 and 50 notes inserted next are the rows the count
    // dialog lists.
    const int cash = Acct("现金", QDate(2026, 1, 1), AcctInfoStruct::Cash, 300, 0);
    ASSERT_TRUE(
        Conn().Execute("INSERT INTO CN_TicketInfo (CurrencyID, TicketVal, TicketName, IsCancel, LevelID) "
                       "VALUES (0, 100, '壹佰元', 0, 0), (0, 50, '伍拾元', 0, 0)"));
    CDlgCashCheck count(Ctx(), cash, QDate(2026, 1, 31));
    ASSERT_EQ(count.Table()->rowCount(), 2);
    // Column 2 takes the count: 3 × 100 + 1 × 50 = 350, which against the 300 balance gives the
    // 50.00 difference, and Save stores the 350 that Total reads back.
    count.Table()->item(0, 2)->setText("3");
    count.Table()->item(1, 2)->setText("1");
    EXPECT_TRUE(count.Summary()->text().contains("差额：50.00")) << count.Summary()->text().toStdString();
    ASSERT_TRUE(count.Save());
    EXPECT_DOUBLE_EQ(CCashCheck(&Conn()).Total(cash, QDate(2026, 1, 31)), 350);
    const QString dir = qEnvironmentVariable("PAVLIN_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(count.grab().save(dir + "/journal-cash-count.png"));
    }
    // A count that is not a number makes Save refuse and name that row's note.
    count.Table()->item(1, 2)->setText("x");
    EXPECT_FALSE(count.Save());
    EXPECT_EQ(LastMessage(), "“伍拾元”的张数不正确。");
}

} // namespace
