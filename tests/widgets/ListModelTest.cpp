/*
 * Exercises CListModel on a small table of units. It covers which columns show and in what order,
 * the total row, typed sorting, filters and search, moving columns, loading from a row source,
 * saving column settings through CIniColumnStore, and summing a value once per record. Columns are
 * addressed both by key and by shown position. The tests check that values stay with their column
 * and that rows map back to their source. ListCellText's digit formatting is checked at the end.
 */
#include "widgets/ListModel.h"
#include "widgets/ListColumnStore.h"
#include "widgets/ListRowSource.h"
#include "widgets/ListTable.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Remark is hidden, so four columns show. Money and Count are summed, which makes the model add a
// total row.
ListColumns columns() {
    return {{.key = "Name", .caption = "名称", .order = 0},
            {.key = "Date", .caption = "日期", .dataType = ListDate, .order = 1},
            {.key = "Money", .caption = "金额", .dataType = ListAmount, .order = 2, .sum = true},
            {.key = "Count", .caption = "张数", .dataType = ListCode, .order = 3, .sum = true},
            {.key = "Remark", .caption = "备注", .order = 4, .visible = false}};
}

// Amounts arrive as a double, a text and an empty value; dates arrive as a text, a QDate and an
// empty value. Money therefore totals 1200.5 + 99.5 + 300 = 1,600.00, and Count totals 2 + 1 + 5 =
// 8.
std::vector<QVariantList> rows() {
    return {{"北京分公司", "2026-03-05", 1200.5, 2, "a"},
            {"安徽办事处", "2026-01-20", 99.5, 1, "b"},
            {"大连仓库", QDate(2026, 2, 1), "300", 5, "c"},
            {"成都门店", QVariant(), QVariant(), QVariant(), "d"}};
}

// Reads one shown column from top to bottom and leaves out the total row unless asked, so the
// tests compare data rows only.
QStringList column(const CListModel& m, int shown, bool withTotal = false) {
    QStringList out;
    const int n = m.rowCount() - (m.HasTotalRow() && !withTotal ? 1 : 0);
    for (int r = 0; r < n; ++r)
        out << m.index(r, shown).data().toString();
    return out;
}

// Either fails with a message or returns rows(). It also checks that the model asks for every
// column's key in order, hidden Remark included.
class MemorySource : public IListRowSource {
public:
    bool fail = false;
    bool Fetch(const QStringList& keys, std::vector<QVariantList>& out, QString& error) override {
        if (fail) {
            error = "连接中断";
            return false;
        }
        EXPECT_EQ(keys, QStringList({"Name", "Date", "Money", "Count", "Remark"}));
        out = rows();
        return true;
    }
};
} // namespace

TEST(ListModel, ShowsVisibleColumnsInOrderWithATotalRow) {
    CListModel m;
    m.SetColumns(columns());
    m.SetRows(rows());
    ASSERT_EQ(m.columnCount(), 4);
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), "金额");
    ASSERT_EQ(m.rowCount(), 5);
    EXPECT_TRUE(m.index(4, 0).data(CListModel::TotalRowRole).toBool());
    EXPECT_EQ(m.index(4, 0).data().toString(), "合计");
    EXPECT_EQ(m.index(4, 2).data().toString(), "1,600.00");
    EXPECT_EQ(m.index(4, 3).data().toString(), "8");
    // The total row has no source row, which SourceRowRole reports as -1.
    EXPECT_EQ(m.index(4, 0).data(CListModel::SourceRowRole).toInt(), -1);
    // A QDate shows in the same form as a date text, and an empty date shows as empty text.
    EXPECT_EQ(column(m, 1), QStringList({"2026-03-05", "2026-01-20", "2026-02-01", ""}));
    // No summed column shown: no total row.
    m.SetColumnVisible("Money", false);
    m.SetColumnVisible("Count", false);
    EXPECT_FALSE(m.HasTotalRow());
    EXPECT_EQ(m.rowCount(), 4);
}

TEST(ListModel, SortsByTypeKeepingTheTotalLastAndEmptyValuesFirst) {
    CListModel m;
    m.SetColumns(columns());
    m.SetRows(rows());
    const struct {
        int shown;
        Qt::SortOrder order;
        QStringList names;
    } cases[] = {
        {2, Qt::AscendingOrder, {"成都门店", "安徽办事处", "大连仓库", "北京分公司"}},
        {2, Qt::DescendingOrder, {"北京分公司", "大连仓库", "安徽办事处", "成都门店"}},
        {1, Qt::AscendingOrder, {"成都门店", "安徽办事处", "大连仓库", "北京分公司"}},
        // Chinese names in pinyin order: an(hui), bei(jing), cheng(du), da(lian); code points would give 北,
        // 安, 大, 成.
        {0, Qt::AscendingOrder, {"安徽办事处", "北京分公司", "成都门店", "大连仓库"}},
    };
    // In ascending order the empty amount and date sort first, and in descending order last. The
    // text "300" sorts as the number 300, between 99.5 and 1200.5.
    for (const auto& c : cases) {
        m.sort(c.shown, c.order);
        EXPECT_EQ(column(m, 0), c.names) << c.shown << " " << c.order;
        EXPECT_EQ(m.index(4, 0).data().toString(), "合计");
        // SourceRow(0) must name the source row whose unit now shows first.
        EXPECT_EQ(rows()[m.SourceRow(0)][0].toString(), c.names.first()); // rows map back to the source
    }
    // A second click on a sorted column's settings: only one column sorts at a time.
    int sorted = 0;
    for (const ListColumnStruct& c : m.Columns())
        sorted += c.sortType != 0;
    EXPECT_EQ(sorted, 1);
}

TEST(ListModel, SortsByPriorityOverSeveralColumns) {
    ListColumns cols = {
        {.key = "A", .caption = "A", .sortType = 1, .sort = 1},
        {.key = "N", .caption = "N", .dataType = ListDigits, .order = 1, .sortType = 2, .sort = 2}};
    CListModel m;
    m.SetColumns(cols);
    // A sorts ascending first, and N breaks ties in descending order. The x rows come before the y
    // rows, and within each group N falls, giving 3, 1, then 5, 2.
    m.SetRows({{"x", 1}, {"y", 5}, {"x", 3}, {"y", 2}});
    EXPECT_EQ(column(m, 1), QStringList({"3", "1", "5", "2"}));
}

TEST(ListModel, FiltersAndTotalsFollowTheRowsShown) {
    CListModel m;
    m.SetColumns(columns());
    m.SetRows(rows());
    const struct {
        QString key, from, to;
        QStringList names;
        QString total;
    } cases[] = {
        {"Money", "100", "", {"北京分公司", "大连仓库"}, "1,500.50"},
        {"Money", "", "300", {"安徽办事处", "大连仓库"}, "399.50"},
        {"Date", "2026-02-01", "2026-03-05", {"北京分公司", "大连仓库"}, "1,500.50"},
        {"Name", "分公司", "", {"北京分公司"}, "1,200.50"},
        {"Remark", "D", "", {"成都门店"}, "0.00"}, // hidden columns filter too; text ignores letter case
        {"Name", "无此单位", "", {}, "0.00"},
    };
    for (const auto& c : cases) {
        ListColumns cleared = columns();
        // Each case starts from the default columns, so no filter from the previous case stays
        // active.
        m.ApplyColumns(cleared);
        // From and to bound a range. Money from 100 keeps 1200.5 and 300, and to 300 keeps 99.5
        // and 300; the row with no amount passes neither. On a text column, from is a substring to
        // find.
        m.SetColumnFilter(c.key, c.from, c.to);
        EXPECT_EQ(column(m, 0), c.names) << c.key.toStdString() << c.from.toStdString();
        // The last row is the total, and it covers only the rows left: 1200.5 + 300 gives
        // 1,500.50, and an empty result shows 0.00.
        EXPECT_EQ(m.index(m.rowCount() - 1, 2).data().toString(), c.total) << c.key.toStdString();
    }
    m.ApplyColumns(columns());
    m.SetSearchText("仓库");
    EXPECT_EQ(column(m, 0), QStringList({"大连仓库"}));
    // The search keeps only the name containing the text, and Total returns the summed amount of
    // the rows shown as a number.
    EXPECT_DOUBLE_EQ(m.Total("Money"), 300);
}

TEST(ListModel, MovesColumnsAndKeepsValuesWithTheirColumn) {
    CListModel m;
    m.SetColumns(columns());
    m.SetRows(rows());
    // Moving shown column 2 to position 0 moves its values with it, so row 0 now starts with
    // 1,200.50.
    m.MoveColumn(2, 0); // 金额 first
    QStringList headers;
    for (int s = 0; s < m.columnCount(); ++s)
        headers << m.headerData(s, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"金额", "名称", "日期", "张数"}));
    EXPECT_EQ(m.index(0, 0).data().toString(), "1,200.50");
    EXPECT_EQ(m.index(0, 1).data().toString(), "北京分公司");
    m.SetColumnVisible("Remark", true);
    // Once visible, Remark shows at position 4, after the four columns already shown.
    EXPECT_EQ(m.headerData(4, Qt::Horizontal).toString(), "备注");
    const ListTableStruct t = m.Table("单位", "制表人：张三");
    ASSERT_EQ(t.columns.size(), 5);
    EXPECT_EQ(t.columns[0].key, "Money");
    EXPECT_EQ(t.rows[0][0].toDouble(), 1200.5);
    EXPECT_TRUE(t.hasTotal);
    // Table exports the columns in shown order. Column 0 now holds the summed amount, so the
    // total's label goes in column 1, the Name column.
    EXPECT_EQ(t.total[1].toString(), "合计");
}

TEST(ListModel, LoadsFromARowSourceAndReportsItsFailure) {
    CListModel m;
    m.SetColumns(columns());
    MemorySource source;
    QString error;
    ASSERT_TRUE(m.Load(source, error));
    EXPECT_EQ(m.RowShownCount(), 4);
    source.fail = true;
    EXPECT_FALSE(m.Load(source, error));
    EXPECT_EQ(error, "连接中断");
    // A failed load leaves no rows shown, not the four loaded before.
    EXPECT_EQ(m.RowShownCount(), 0);
}

TEST(ListModel, ColumnSettingsRoundTripPerUser) {
    // Starts without a saved file, so settings from an earlier run in the same home folder cannot
    // reach Load.
    QFile::remove(qEnvironmentVariable("PAVLIN_HOME") + "/ListColumns.ini");
    CListModel m;
    m.SetColumns(columns());
    m.MoveColumn(3, 0);
    m.SetColumnWidth("Name", 180);
    m.SetColumnVisible("Remark", true);
    m.sort(1, Qt::DescendingOrder);
    m.SetColumnFilter("Money", "10", "");
    // The settings saved include order, width, visibility, sort and filter; a second store built
    // with the same arguments must read every one back, column by column.
    CIniColumnStore store("test.list", 1, 7);
    ASSERT_TRUE(store.Save(m.Columns()));

    CListModel again;
    again.SetColumns(CIniColumnStore("test.list", 1, 7).Load(columns()));
    for (int i = 0; i < columns().size(); ++i) {
        const ListColumnStruct& a = m.Columns()[i];
        const ListColumnStruct& b = again.Columns()[i];
        EXPECT_EQ(std::tie(a.width, a.order, a.visible, a.sum, a.sortType, a.sort, a.filter1, a.filter2),
                  std::tie(b.width, b.order, b.visible, b.sum, b.sortType, b.sort, b.filter1, b.filter2))
            << a.key.toStdString();
    }
    // Another user, and the same user after a reset, get the defaults.
    EXPECT_EQ(CIniColumnStore("test.list", 1, 8).Load(columns())[0].width, 100);
    // Reset removes this store's saved settings, so Load returns the default width of 100 again.
    ASSERT_TRUE(store.Reset());
    EXPECT_EQ(CIniColumnStore("test.list", 1, 7).Load(columns())[0].width, 100);
}

// A record shown over several rows: its amount repeats on each and is summed once per record, also when a
// filter leaves only some of its rows.
TEST(ListModel, SumsAGroupsRepeatedValueOnce) {
    CListModel m;
    m.SetColumns({{.key = "ID", .caption = "记录", .dataType = ListCode, .order = 0},
                  {.key = "Item", .caption = "品名", .order = 1},
                  {.key = "Money",
                   .caption = "金额",
                   .dataType = ListAmount,
                   .order = 2,
                   .sum = true,
                   .sumOncePer = "ID"},
                  {.key = "Qty", .caption = "数量", .dataType = ListDigits, .order = 3, .sum = true}});
    // Record 1 spans two rows of 100 each and counts once; record 2 adds 20, and record 3 has no
    // amount, so Money totals 120. Qty counts every row: 2 + 3 + 1 + 4 = 10.
    m.SetRows(
        {{1, "螺丝", 100.0, 2}, {1, "螺母", 100.0, 3}, {2, "钢板", 20.0, 1}, {3, "螺丝", QVariant(), 4}});
    EXPECT_DOUBLE_EQ(m.Total("Money"), 120.0);
    EXPECT_DOUBLE_EQ(m.Total("Qty"), 10.0);
    // The filter keeps both rows of record 1 and the row of record 3. Money stays 100 because
    // record 1 still counts once, and Qty becomes 2 + 3 + 4 = 9.
    m.SetColumnFilter("Item", "螺", QString());
    EXPECT_DOUBLE_EQ(m.Total("Money"), 100.0);
    EXPECT_DOUBLE_EQ(m.Total("Qty"), 9.0);
}

TEST(ListCellText, DigitsKeepEveryDigitTheyWereWrittenWith) {
    const struct {
        QVariant value;
        const char* shown;
    } cases[] = {
        {QString("6222000011112222"), "6222000011112222"},       // 16 digits: past a double's 15
        {QString("6222000011112222333"), "6222000011112222333"}, // 19 digits
        {QString(" 0012 "), "0012"},                             // leading zeros are part of a number
        {QVariant::fromValue(qlonglong(6222000011112222333LL)), "6222000011112222333"},
        {6.5, "6.5"},
        {QVariant(), ""},
    };
    // Text is trimmed of spaces but keeps its leading zeros, a qlonglong prints in full, a double
    // prints without trailing zeros, and an empty value prints nothing.
    for (const auto& c : cases)
        EXPECT_EQ(ListCellText(c.value, ListDigits), QString(c.shown)) << c.shown;
}
