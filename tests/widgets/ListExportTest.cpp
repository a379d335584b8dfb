/*
 * Writes one shared sample table to text, HTML and xlsx, and prints it to PDF. It reads each
 * result back with outside tools (unzip, pdftotext) to check escaping, cell types, styles, the
 * frozen pane, paging and carried sums. The sample mixes markup characters, a formula-like text,
 * leading-zero codes, a cell with a newline and a tab, and empty values, so one table drives most
 * cases. Each test writes into its own QTemporaryDir, which is removed when the test ends.
 */
#include "widgets/ListExport.h"
#include "support/XlsxSheetXml.h"
#include "widgets/ListPrinter.h"

#include <QDateTime>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Three data rows plus a given total of 1300.0, which is 1200.5 plus 99.5; the third row has no
// amount. Only the amount column is summed.
ListTableStruct table() {
    ListTableStruct t;
    t.title = "票据查询 <2026>";
    t.footer = "制表人：张三";
    t.columns = {{.key = "Name", .caption = "收款人"},
                 {.key = "Date", .caption = "出票日期", .dataType = ListDate},
                 {.key = "Money", .caption = "金额", .dataType = ListAmount, .sum = true},
                 {.key = "No", .caption = "票据编号", .dataType = ListText}};
    // The second row holds a formula-like text and an amount given as text; the third holds a
    // newline and a tab and otherwise empty values.
    t.rows = {{"A&B <公司>", "2026-03-05", 1200.5, "00012345"},
              {"=SUM(A1:A9)", QDate(2026, 1, 20), "99.5", "+86"},
              {"换行\n与\t制表", QVariant(), QVariant(), QVariant()}};
    t.hasTotal = true;
    t.total = {"合计", QVariant(), 1300.0, QVariant()};
    return t;
}

// Uses EXPECT rather than ASSERT, because an ASSERT cannot return from a function that has a
// value; on failure the text read is empty.
QString readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

// Extracts one member of the zip to standard output; if unzip is not done within ten seconds, the
// current test fails.
QString unzip(const QString& file, const QString& member) {
    QProcess p;
    p.start("unzip", {"-p", file, member});
    EXPECT_TRUE(p.waitForFinished(10000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cell element at REF of a sheet's XML, e.g. <c r="C3" s="2"><v>1200.5</v></c>.
QString cell(const QString& sheet, const QString& ref) {
    // The closing quote after REF keeps C3 from also matching C30.
    const QRegularExpression re(QString("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(ref));
    return re.match(sheet).captured(0);
}
} // namespace

TEST(ListExport, TextKeepsOneLinePerRow) {
    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath("list.txt");
    ASSERT_TRUE(CListExport::Write(table(), CListExport::Text, path, error)) << error.toStdString();
    // SkipEmptyParts drops the empty piece after the final newline. The seven lines are the title,
    // the header, three rows, the total and the footer.
    const QStringList lines = readAll(path).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "票据查询 <2026>");
    EXPECT_EQ(lines[1], "收款人\t出票日期\t金额\t票据编号");
    EXPECT_EQ(lines[2], "A&B <公司>\t2026-03-05\t1,200.50\t00012345");
    // The newline and the tab inside the name become single spaces, so the row stays on one line
    // and the tab separators stay unambiguous; the three empty values leave three trailing tabs.
    EXPECT_EQ(lines[4], "换行 与 制表\t\t\t");
    // The total row starts with its label; amounts get group separators and two decimals, so
    // 1300.0 shows as 1,300.00.
    EXPECT_EQ(lines[5], "合计\t\t1,300.00\t");
    EXPECT_EQ(lines[6], "制表人：张三");
    // Only the owner may read the written file: neither group nor others get read permission.
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST(ListExport, HtmlEscapesEveryText) {
    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath("list.html");
    ASSERT_TRUE(CListExport::Write(table(), CListExport::Html, path, error)) << error.toStdString();
    const QString html = readAll(path);
    EXPECT_TRUE(html.contains("<h3>票据查询 &lt;2026&gt;</h3>"));
    EXPECT_TRUE(html.contains("<td>A&amp;B &lt;公司&gt;</td>"));
    // No raw copy of the name may survive anywhere in the file, escaped cells or not.
    EXPECT_FALSE(html.contains("<公司>"));
    // The total's amount is a bold, right-aligned cell.
    EXPECT_TRUE(html.contains("<td align=\"right\"><b>1,300.00</b></td>"));
    EXPECT_TRUE(html.contains("<p>制表人：张三</p>"));
}

TEST(ListExport, XlsxWritesNumbersDatesAndTextsByType) {
    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath("list.xlsx");
    ASSERT_TRUE(CListExport::Write(table(), CListExport::Xlsx, path, error)) << error.toStdString();
    const QString sheet = unzip(path, "xl/worksheets/sheet1.xml");
    const QString strings = unzip(path, "xl/sharedStrings.xml");
    ASSERT_FALSE(sheet.isEmpty());
    // Row 1 the title, row 2 the header, rows 3-5 the data, row 6 the total.
    EXPECT_TRUE(cell(sheet, "C3").contains("<v>1200.5</v>")) << cell(sheet, "C3").toStdString();
    EXPECT_FALSE(cell(sheet, "C3").contains("t=\"s\""));
    EXPECT_TRUE(
        cell(sheet, "C4").contains("<v>99.5</v>")); // a number stored as text still goes in as a number
    // Dates are serial numbers with a date style: 2026-03-05 is day 46086 of Excel's calendar.
    EXPECT_TRUE(cell(sheet, "B3").contains("<v>46086</v>")) << cell(sheet, "B3").toStdString();
    // The style index is what makes the serial number display as a date.
    EXPECT_TRUE(cell(sheet, "B3").contains(" s=\""));
    // Texts are shared strings, never formulas; a code with leading zeros stays text.
    EXPECT_TRUE(cell(sheet, "A4").contains("t=\"s\""));
    EXPECT_FALSE(sheet.contains("<f>"));
    EXPECT_TRUE(strings.contains("=SUM(A1:A9)"));
    EXPECT_TRUE(strings.contains("00012345"));
    // Shared strings are stored XML-escaped, so the search uses the escaped form.
    EXPECT_TRUE(strings.contains("A&amp;B &lt;公司&gt;"));
    // The total lands in row 6, and 1300.0 is written without a fractional part.
    EXPECT_TRUE(cell(sheet, "C6").contains("<v>1300</v>"));
    EXPECT_TRUE(strings.contains("制表人：张三"));
}

TEST(ListExport, XlsxKeepsLongDigitStringsExact) {
    ListTableStruct t;
    t.columns = {{.key = "Acct", .caption = "账号", .dataType = ListDigits},
                 {.key = "Rate", .caption = "汇率", .dataType = ListDigits}};
    // This table has no title, so the header is row 1 and the data start at row 2.
    t.rows = {{"6222000011112222333", "6.5"}, {"0012", 7}};
    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath("digits.xlsx");
    ASSERT_TRUE(CListExport::Write(t, CListExport::Xlsx, path, error)) << error.toStdString();
    const QString sheet = unzip(path, "xl/worksheets/sheet1.xml");
    const QString strings = unzip(path, "xl/sharedStrings.xml");
    // Row 1 the header: nineteen digits and leading zeros stay text, short numbers stay numbers.
    EXPECT_TRUE(cell(sheet, "A2").contains("t=\"s\"")) << cell(sheet, "A2").toStdString();
    EXPECT_TRUE(strings.contains("6222000011112222333"));
    EXPECT_TRUE(cell(sheet, "A3").contains("t=\"s\""));
    EXPECT_TRUE(cell(sheet, "B2").contains("<v>6.5</v>")) << cell(sheet, "B2").toStdString();
    EXPECT_TRUE(cell(sheet, "B3").contains("<v>7</v>"));
}

TEST(ListExport, XlsxBandsSubtotalRowsAndFreezesTheHeaderOnlyWhenAsked) {
    QTemporaryDir dir;
    QString error;
    ListTableStruct marked = table();
    // The subtotal goes in at data index 1, the index rowStyle marks. After the title and header
    // rows it is sheet row 4; the later rows move down one, which puts the total in row 7.
    marked.rows.insert(marked.rows.begin() + 1, {"小计", QVariant(), 1200.5, QVariant()});
    marked.rowStyle = [](int r) { return r == 1 ? ListRowSubtotal : ListRowPlain; };
    marked.freezeHeader = true;
    struct Case {
        const char* name;
        ListTableStruct table;
        bool marked;
    };
    // Both tables must meet the same base checks. The plain table must have no pane, while the
    // marked table must freeze below the header and band its subtotal.
    for (const Case& c : {Case{"plain", table(), false}, Case{"marked", marked, true}}) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString(c.name) + ".xlsx");
        ASSERT_TRUE(CListExport::Write(c.table, CListExport::Xlsx, path, error)) << error.toStdString();
        const XlsxSheetXml sheet(path);
        ASSERT_FALSE(sheet.IsEmpty());
        // Title in row 1, header in row 2: the pane is frozen below the header.
        if (c.marked)
            EXPECT_TRUE(sheet.Pane().contains("ySplit=\"2\"") && sheet.Pane().contains("frozen"))
                << sheet.Pane().toStdString();
        else
            EXPECT_EQ(sheet.Pane(), "");
        // In both tables the header cell A2 is bold, while data cells C3 and A3 are neither filled
        // nor bold.
        EXPECT_TRUE(sheet.IsBold("A2"));
        EXPECT_TRUE(sheet.IsNumber("C3"));
        EXPECT_FALSE(sheet.IsFilled("C3"));
        EXPECT_FALSE(sheet.IsBold("A3"));
        if (!c.marked)
            continue;
        // The subtotal row: bold on a fill across, its figure still a number; the rows after it plain.
        EXPECT_EQ(sheet.RowOf("小计"), 4);
        for (const char* ref : {"A4", "B4", "C4", "D4"}) {
            EXPECT_TRUE(sheet.IsFilled(ref)) << ref;
            EXPECT_TRUE(sheet.IsBold(ref)) << ref;
        }
        EXPECT_TRUE(sheet.IsNumber("C4"));
        EXPECT_TRUE(sheet.Cell("C4").contains("<v>1200.5</v>"));
        EXPECT_FALSE(sheet.IsFilled("C5"));
        EXPECT_FALSE(sheet.IsFilled("C7")); // the "合计" row stays bold only
        EXPECT_TRUE(sheet.IsBold("C7"));
    }
}

TEST(ListExport, AnUnwritableFileFailsWithItsReason) {
    QString error;
    for (auto kind : {CListExport::Text, CListExport::Html, CListExport::Xlsx}) {
        error.clear();
        // The path's folder does not exist, so each format must fail and fill error. The error is
        // cleared first, so a message left by the previous format cannot pass the check.
        EXPECT_FALSE(CListExport::Write(table(), kind, "/nonexistent-folder/list.out", error)) << kind;
        EXPECT_FALSE(error.isEmpty()) << kind;
    }
}

TEST(ListPrinter, PrintsTitleRowsTotalAndPreparerOnEveryPage) {
    QTemporaryDir dir;
    ListTableStruct t = table();
    // 120 extra rows force more than one A4 page at 300 dpi; each row's amount is its own index.
    for (int i = 0; i < 120; ++i)
        t.rows.push_back({QString("行%1").arg(i), "2026-01-01", i, "x"});
    const QString pdf = dir.filePath("list.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        ASSERT_TRUE(CListPrinter(t).Print(writer));
    }
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext separates pages with form feeds; SkipEmptyParts drops the empty piece after the
    // last one.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains("票据查询 <2026>"));
        EXPECT_TRUE(page.contains("制表人：张三"));
        // Each page shows the page count as 共 N 页, where N is the number of pages found; \s*
        // allows for the layout's spacing.
        EXPECT_TRUE(page.contains(QRegularExpression(QString("共\\s*%1\\s*页").arg(pages.size()))))
            << page.toStdString();
    }
    // The total is printed once, after the last data row, so it appears on the last page and not
    // on the first.
    EXPECT_TRUE(pages.last().contains("合计"));
    EXPECT_TRUE(pages.last().contains("行119"));
    EXPECT_FALSE(pages.first().contains("合计"));
}

TEST(ListPrinter, CarriedPagesEndInTheCarryRowAndTheNextStartsWithIt) {
    QTemporaryDir dir;
    ListTableStruct t = table();
    t.rows.clear();
    // Without a total, the carry rows are the only rows that show sums.
    t.hasTotal = false;
    for (int i = 0; i < 150; ++i)
        t.rows.push_back({QString("行%1").arg(i), "2026-01-01", i, "x"});
    // carryRow gets the number of data rows printed so far and the label to show, and sums those
    // rows' amounts. Because row i's amount is i, after 40 rows it returns 780.
    t.carryRow = [&t](int printed, const QString& label) {
        double sum = 0;
        for (int i = 0; i < printed; ++i)
            sum += t.rows[i][2].toDouble();
        return QVariantList{label, QVariant(), sum, QVariant()};
    };
    const QString pdf = dir.filePath("carry.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        ASSERT_TRUE(CListPrinter(t).Print(writer));
    }
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    // rowName takes a row's index from its name; carried captures the label and figure of a carry
    // row, and the group separators are removed below.
    const QRegularExpression rowName("行(\\d+)\\s"), carried("(过次页|承前页)\\s+([\\d,.]+)");
    QList<int> printed;
    double carriedSum = -1;
    for (int k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE(k);
        QList<double> sums;
        QStringList labels;
        for (auto m = carried.globalMatch(pages[k]); m.hasNext();) {
            const auto c = m.next();
            labels << c.captured(1);
            sums << QString(c.captured(2)).remove(',').toDouble();
        }
        const bool first = k == 0, last = k + 1 == pages.size();
        // The first page has no brought-forward row and the last page has no carried-forward row;
        // every page in between has one of each.
        EXPECT_EQ(labels.count("承前页"), first ? 0 : 1);
        EXPECT_EQ(labels.count("过次页"), last ? 0 : 1);
        if (!first && !labels.isEmpty() && labels.first() == "承前页") {
            EXPECT_DOUBLE_EQ(sums.first(), carriedSum); // the figure the page before carried
        }
        for (auto m = rowName.globalMatch(pages[k]); m.hasNext();)
            printed << m.next().captured(1).toInt();
        // printed grows across pages. Because row i's amount is i, the sum of the indices seen so
        // far must equal the carried figure: rows 0 to 39 give 780.
        if (!last && !labels.isEmpty() && labels.last() == "过次页") {
            double sum = 0;
            for (int i : printed)
                sum += i;
            EXPECT_DOUBLE_EQ(sums.last(), sum); // every row printed so far, once
            carriedSum = sums.last();
        }
    }
    QList<int> all;
    for (int i = 0; i < 150; ++i)
        all << i;
    // Every row appears exactly once and in order across all pages; a row repeated or skipped at a
    // page break would change this list.
    EXPECT_EQ(printed, all);
}
