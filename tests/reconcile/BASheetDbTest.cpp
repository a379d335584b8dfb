/*
 * Tests the reconciliation sheet from start to finish. CBASheet::Load gathers the unreconciled
 * items and the figures, and BASheetGridStruct::Of lays them out as cells with values and
 * formulas. CBASheetExport then writes the grid as text or xlsx, and CBASheetPrinter prints it.
 * evaluate recomputes a cell's formula from the grid, so stored values, formula text and figures
 * are checked against one another. run calls pdftotext and unzip to read what the printer and the
 * exporter produced.
 */
#include "ReconcileFixture.h"
#include "reconcile/AcctBookMatch.h"
#include "reconcile/BASheet.h"
#include "reconcile/BASheetExport.h"
#include "reconcile/BASheetGrid.h"
#include "reconcile/BASheetPrinter.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Cut-off for every sheet; rows dated later stay off it.
const QDate kCut(2026, 6, 30);

// Waits up to 20 seconds and reports a timeout through EXPECT. It still returns whatever standard
// output was read, decoded as UTF-8.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(20000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The value a spreadsheet would give the formula of a cell: "SUM(D8:D17)" over the amounts of the column,
// or "D5+D18-E18" over single cells. Knows only what the sheet writes.
double evaluate(const BASheetGridStruct& grid, const QString& formula) {
    // A cell name maps to zero-based grid indices: "D18" becomes At(17, 3), since the row number
    // drops by one and A to J become 0 to 9.
    static const QRegularExpression ref("^([A-J])(\\d+)$");
    const auto value = [&grid](const QString& name) {
        const auto m = ref.match(name);
        EXPECT_TRUE(m.hasMatch()) << name.toStdString();
        const BASheetCellStruct* c = grid.At(m.captured(2).toInt() - 1, m.captured(1).at(0).unicode() - 'A');
        // Missing cells and cells that hold no amount count as zero, so blank item rows add
        // nothing to a sum.
        return c && c->IsAmount() ? c->value.toDouble() : 0.0;
    };
    static const QRegularExpression sum("^SUM\\(([A-J])(\\d+):([A-J])(\\d+)\\)$");
    if (const auto m = sum.match(formula); m.hasMatch()) {
        // Only single-column ranges are expected; rows are summed inclusive of both ends.
        EXPECT_EQ(m.captured(1), m.captured(3));
        double total = 0;
        for (int r = m.captured(2).toInt(); r <= m.captured(4).toInt(); ++r)
            total += value(m.captured(1) + QString::number(r));
        return total;
    }
    // Every other formula the sheet writes has the shape a+b-c, as in the adjusted-balance cells.
    static const QRegularExpression sumOf("^([A-J]\\d+)\\+([A-J]\\d+)-([A-J]\\d+)$");
    const auto m = sumOf.match(formula);
    EXPECT_TRUE(m.hasMatch()) << formula.toStdString();
    return value(m.captured(1)) + value(m.captured(2)) - value(m.captured(3));
}

class BASheetDb : public ReconcileFixture {
protected:
    // Loads for the fixture account when acct is 0, printing the loader's error on failure.
    BASheetStruct Sheet(int acct = 0) {
        BASheetStruct s;
        CBASheet loader(&Conn());
        EXPECT_TRUE(loader.Load(acct ? acct : m_acct, kCut, s)) << loader.ErrorText().toStdString();
        return s;
    }
    // Unreconciled items on both sides, a matched pair (the line a receipt on the statement's side) and a
    // reversal, none of the last two on the sheet.
    void Items(int acct = 0, bool creditSide = false) {
        // Trace on the debit side: journal items 500 debit and 120.5 credit, statement items 80
        // debit and 30.25 credit. The matched 70 adds to both balances, and the 9 and its reversal
        // cancel. That gives a bank balance of 80 - 30.25 + 70 = 119.75 and a book balance of 500
        // - 120.5 + 70 = 449.5.
        acct = acct ? acct : m_acct;
        Row(1, QDate(2026, 3, 1), 500, 0, QStringLiteral("J1"), acct);
        Row(1, QDate(2026, 3, 2), 0, 120.5, QStringLiteral("J2"), acct);
        Row(2, QDate(2026, 3, 3), 80, 0, QStringLiteral("S1"), acct);
        Row(2, QDate(2026, 3, 4), 0, 30.25, QStringLiteral("S2"), acct);
        const int a = Row(1, QDate(2026, 3, 5), 70, 0, {}, acct);
        // The line sits in Debit on the debit side and in Credit on the credit side, so it is a
        // receipt either way.
        const int b = Row(2, QDate(2026, 3, 6), creditSide ? 0 : 70, creditSide ? 70 : 0, {}, acct);
        // An ASSERT in a void helper returns only from Items; the calling test goes on.
        ASSERT_GT(CAcctBookMatch(&Conn()).Match(acct, {a}, {b}), 0);
        const int wrong = Row(1, QDate(2026, 3, 7), 9, 0, {}, acct);
        ASSERT_GT(CAcctBookInfo(&Conn()).Reverse(wrong, QDate(2026, 3, 8), QStringLiteral("错"), {}), 0);
        Row(1, QDate(2026, 7, 1), 1000, 0, {}, acct); // after the cut-off
    }
};

TEST_F(BASheetDb, TotalsAndAdjustedBalancesComputeToTheFiguresOnEitherSide) {
    for (const bool credit : {false, true}) {
        SCOPED_TRACE(credit ? "credit side" : "debit side");
        SetCreditSide(credit);
        // A separate account per side keeps the two passes' rows apart.
        const int acct = Acct(credit ? QStringLiteral("贷方户") : QStringLiteral("借方户"));
        Items(acct, credit);
        const BASheetStruct s = Sheet(acct);
        const BAFiguresStruct& f = s.figures;
        ASSERT_EQ(s.journal.size(), 2);
        ASSERT_EQ(s.statement.size(), 2);
        const QString side =
            credit ? QStringLiteral("（余额方向在贷方）") : QStringLiteral("（余额方向在借方）");
        EXPECT_EQ(s.JournalBlockTitle(), QStringLiteral("补企业已列的银行未达款项") + side);
        EXPECT_EQ(s.StatementBlockTitle(), QStringLiteral("补银行已列的企业未达款项") + side);

        const BASheetGridStruct g = BASheetGridStruct::Of(s);
        // Ten item rows as the form has them: rows 8 to 17, the totals on 18, the adjusted balances on 19.
        ASSERT_EQ(g.totalRow, 17);
        // Rows are zero-based: 17 is the sheet's row 18. With two items a side, eight of the ten
        // item rows stay blank.
        ASSERT_EQ(g.adjustedRow, 18);
        const struct {
            const char* cell;
            const char* formula;
            double expected;
        } cases[] = {
            {"D18", "SUM(D8:D17)", f.bankAdd},
            {"E18", "SUM(E8:E17)", f.bankSub},
            {"I18", "SUM(I8:I17)", credit ? f.bookSub : f.bookAdd},
            {"J18", "SUM(J8:J17)", credit ? f.bookAdd : f.bookSub},
            {"D19", "D5+D18-E18", f.bankAdjusted},
            {"I19", credit ? "I5+J18-I18" : "I5+I18-J18", f.bookAdjusted},
        };
        // Each cell is checked three ways: its formula text, its stored value, and what evaluate
        // computes from that formula.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.cell);
            const QString name = QString::fromLatin1(c.cell);
            const BASheetCellStruct* cell = g.At(name.mid(1).toInt() - 1, name.at(0).unicode() - 'A');
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->formula, QString::fromLatin1(c.formula));
            EXPECT_NEAR(cell->value.toDouble(), c.expected, 1e-9);
            EXPECT_NEAR(evaluate(g, cell->formula), c.expected, 1e-9);
        }
        EXPECT_NEAR(f.bookAdjusted, f.bankAdjusted, 1e-9);
        // Items by date, stored debit and credit as they are.
        EXPECT_EQ(g.At(7, 0)->value.toDate(), QDate(2026, 3, 1));
        EXPECT_EQ(g.At(7, 1)->value.toString(), QStringLiteral("J1"));
        // The credit 120.5 lands in column E, and the empty D cell is absent from the grid.
        EXPECT_EQ(g.At(8, 4)->value.toDouble(), 120.5);
        EXPECT_EQ(g.At(8, 3), nullptr); // a zero side stays blank
        EXPECT_EQ(g.At(9, 5), nullptr); // the statement block has two items only
        // Column index 9 is J, the credit of the second statement item.
        EXPECT_EQ(g.At(8, 9)->value.toDouble(), 30.25);
    }
}

// Thirteen journal items push the total row down to index 7 + 13 = 20, the sheet's row 21. The
// amounts 10 to 22 sum to 13 × 10 + 78 = 208.
TEST_F(BASheetDb, EveryItemIsListedAndSummedWhenThereAreMoreThanTen) {
    for (int k = 0; k < 13; ++k)
        Entry(QDate(2026, 4, 1).addDays(k), 10 + k, 0);
    Line(QDate(2026, 4, 2), 5, 0);
    const BASheetGridStruct g = BASheetGridStruct::Of(Sheet());
    EXPECT_EQ(g.totalRow, 7 + 13);
    const BASheetCellStruct* total = g.At(g.totalRow, 3);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->formula, QStringLiteral("SUM(D8:D20)"));
    EXPECT_EQ(evaluate(g, total->formula), 13 * 10 + 78);
    // The statement column's sum covers the same rows although it holds one item.
    EXPECT_EQ(g.At(g.totalRow, 8)->formula, QStringLiteral("SUM(I8:I20)"));
    // The last item row, just above the totals, holds the last date, 2026-04-01 plus 12 days.
    EXPECT_EQ(g.At(g.totalRow - 1, 0)->value.toDate(), QDate(2026, 4, 13));
}

TEST_F(BASheetDb, TextHasHeadingBlocksTotalsAndThePreparer) {
    Items();
    const BASheetStruct s = Sheet();
    const QStringList lines =
        CBASheetExport::Text(BASheetGridStruct::Of(s, QStringLiteral("出纳"))).split('\n');
    ASSERT_GE(lines.size(), 10);
    // Lines are tab-separated: the title, then the account line, the cut-off and the two balances,
    // 119.75 and 449.50 as traced in Items.
    EXPECT_EQ(lines[0], QStringLiteral("银行存款余额调节表"));
    // An account without a currency of its own keeps the account set's local one.
    EXPECT_EQ(lines[1], QStringLiteral("账户名称：工行    账号：6222-工行\t\t\t\t\t\t币种：人民币"));
    EXPECT_EQ(lines[2], QStringLiteral("截至日期：2026年06月30日"));
    EXPECT_EQ(lines[3], QStringLiteral("银行账面存款余额\t\t\t119.75\t\t企业账面存款余额\t\t\t449.50"));
    // Journal and statement items share an output line, one block on each half.
    EXPECT_TRUE(lines.contains(QStringLiteral("2026-03-01\tJ1\t行1\t500.00\t\t2026-03-03\tS1\t行3\t80.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("合计\t\t\t500.00\t120.50\t合计\t\t\t80.00\t30.25")));
    // Both adjusted balances are 499.25, as traced above.
    EXPECT_TRUE(lines.contains(QStringLiteral("调整后余额\t\t\t499.25\t\t调整后余额\t\t\t499.25")));
    EXPECT_TRUE(lines.contains(QStringLiteral("制表人：出纳")));
}

TEST_F(BASheetDb, PrintedSheetRepeatsTheCaptionsOnEveryPage) {
    // Seventy items force the landscape A4 sheet onto more than one page.
    for (int k = 0; k < 70; ++k)
        Entry(QDate(2026, 1, 5).addDays(k), 1, 0);
    Line(QDate(2026, 2, 1), 0, 2.5);
    const BASheetGridStruct g = BASheetGridStruct::Of(Sheet(), QStringLiteral("出纳"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    {
        // The inner block ends the writer's life before pdftotext reads the file.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setResolution(300);
        ASSERT_TRUE(CBASheetPrinter(g).Print(writer));
    }
    // With "-" pdftotext writes to standard output, and a form feed separates the pages.
    const QStringList pages = run("pdftotext", {"-layout", pdf, "-"}).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("银行存款余额调节表")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("截至日期：2026年06月30日")));
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(pages[p].contains(QStringLiteral("补企业已列的银行未达款项（余额方向在借方）")));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("摘要")));
        // Each page carries the footer with its own number and the page count.
        EXPECT_TRUE(pages[p].contains(QRegularExpression(
            QStringLiteral("第\\s*%1\\s*页\\s*共\\s*%2\\s*页").arg(p + 1).arg(pages.size()))));
    }
    // Each item once, the totals and the adjusted balances on the last page.
    EXPECT_EQ(pages.join(QString()).count(QRegularExpression(QStringLiteral("2026-0[1-3]-\\d\\d"))), 71);
    // The total of seventy items of 1 appears only on the last page.
    EXPECT_TRUE(pages.last().contains(QRegularExpression(QStringLiteral("合计\\s+70\\.00"))));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("调整后余额")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("制表人：出纳")));
}

TEST_F(BASheetDb, WorkbookKeepsTheFormsLayoutWithFormulas) {
    Items();
    const BASheetGridStruct g = BASheetGridStruct::Of(Sheet());
    QTemporaryDir dir;
    const QString path = dir.filePath("sheet.xlsx");
    QString error;
    ASSERT_TRUE(CBASheetExport::WriteXlsx(g, path, error)) << error.toStdString();
    // The workbook is made unreadable to group and others.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    // unzip -p prints one member of the archive to standard output.
    const QString sheet = run("unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
    const QString strings = run("unzip", {"-p", path, "xl/sharedStrings.xml"});
    ASSERT_FALSE(sheet.isEmpty());
    const auto cell = [&sheet](const QString& name) {
        // Finds a cell element whether it is self-closing or has content, stopping at the first
        // closing tag.
        const auto m = QRegularExpression("<c r=\"" + name + "\"[^>]*(/>|>.*?</c>)").match(sheet);
        return m.hasMatch() ? m.captured(0) : QString();
    };
    EXPECT_TRUE(cell("A8").contains("<v>46082</v>")) << cell("A8").toStdString(); // 2026-03-01 as a date
    EXPECT_TRUE(cell("D8").contains("<v>500</v>")) << cell("D8").toStdString();
    // The total cell keeps both the formula and its cached value; only the 500 lies in D on the
    // debit side.
    EXPECT_TRUE(cell("D18").contains("<f>SUM(D8:D17)</f><v>500</v>")) << cell("D18").toStdString();
    EXPECT_TRUE(cell("J18").contains("<f>SUM(J8:J17)</f><v>30.25</v>")) << cell("J18").toStdString();
    EXPECT_TRUE(cell("I19").contains("<f>I5+I18-J18</f>")) << cell("I19").toStdString();
    // D5 holds the bank balance of 119.75 traced in Items.
    EXPECT_TRUE(cell("D5").contains("<v>119.75</v>")) << cell("D5").toStdString();
    // An empty item row is framed all the same.
    EXPECT_TRUE(cell("C17").contains(" s=\"")) << cell("C17").toStdString();
    // The title row, the two halves of row 6 and the total label are merged cells.
    for (const char* merged : {"A1:J1", "A6:E6", "F6:J6", "A18:C18"})
        EXPECT_TRUE(sheet.contains(QStringLiteral("<mergeCell ref=\"%1\"/>").arg(merged))) << merged;
    // Text cells are stored in the shared strings part, so the block title is looked for there.
    EXPECT_TRUE(strings.contains(QStringLiteral("补银行已列的企业未达款项（余额方向在借方）")));
}

TEST_F(BASheetDb, UnwritableFilesFailWithTheirReason) {
    // A path in a missing folder makes both writers return false and give a reason.
    const BASheetGridStruct g = BASheetGridStruct::Of(Sheet());
    QString error;
    EXPECT_FALSE(CBASheetExport::WriteXlsx(g, "/nonexistent-folder/s.xlsx", error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(CBASheetExport::WriteText(g, "/nonexistent-folder/s.txt", error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
