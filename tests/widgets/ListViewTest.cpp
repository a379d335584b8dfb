/*
 * Google tests of CListView with its model, footer, column and filter dialogs and export, plus
 * CQtWaitWindow and CWaitScope. The fixture installs a scripted prompt and a recording wait window
 * through the global setters, and deletes the saved column settings under PAVLIN_HOME so each test
 * starts from the declared layout. It then feeds the view a row source with three fixed rows. Each
 * test calls Refresh first, drives the widgets or dialogs directly, and checks the model, the
 * footer and what the prompt saw. TearDown clears both globals before the fixture members they
 * point to are destroyed.
 */
#include "widgets/ui/ListView.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "widgets/ListColumnStore.h"
#include "widgets/ListModel.h"
#include "widgets/ListRowSource.h"
#include "widgets/WaitWindow.h"
#include "widgets/ui/DlgListColumns.h"
#include "widgets/ui/DlgListFilter.h"
#include "widgets/ui/QtWaitWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// 金额 is the only summed column, so the model adds a "合计" row only while that column is shown.
ListColumns columns() {
    return {{.key = "Name", .caption = "名称"},
            {.key = "Money", .caption = "金额", .dataType = ListAmount, .order = 1, .sum = true},
            {.key = "Day", .caption = "日期", .dataType = ListDate, .order = 2}};
}

// The rows come back unsorted as 乙, 甲, 丙, so any sort shows in the order. A non-empty error makes
// Fetch fail with that text. The requested column list is ignored.
class Rows : public IListRowSource {
public:
    QString error;
    bool Fetch(const QStringList&, std::vector<QVariantList>& rows, QString& e) override {
        if (!error.isEmpty()) {
            e = error;
            return false;
        }
        // The amounts 10, 20 and 30 give the footer total "60.00". The days are strings even
        // though the column is ListDate.
        rows = {{"乙", 20.0, "2026-01-02"}, {"甲", 10.0, "2026-01-01"}, {"丙", 30.0, "2026-01-03"}};
        return true;
    }
};

// Records what long work shows in the wait window.
class WaitRecorder : public IWaitWindow {
public:
    QStringList shown;
    // Begin raises this and End lowers it, so 0 means every window that was opened was also
    // closed.
    int open = 0;
    void Begin(const QString& text, int, bool) override {
        shown << text;
        ++open;
    }
    void Progress(int, const QString&) override {}
    bool Cancelled() const override { return false; }
    void End() override { --open; }
};

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPrompt(&prompt);
        SetWaitWindow(&wait);
        // Without this, widths, order and sort saved by an earlier run would change the expected
        // layout.
        QFile::remove(qEnvironmentVariable("PAVLIN_HOME") + "/ListColumns.ini");
        auto source = std::make_unique<Rows>();
        // A raw pointer is kept before the view takes ownership, so tests can still set the error.
        rows = source.get();
        view.SetTitle("测试清单");
        view.SetPreparer("张三");
        view.SetColumns(columns(), std::make_unique<CIniColumnStore>("test.view", 1, 2));
        view.SetRowSource(std::move(source));
        view.resize(700, 400);
        view.show();
    }
    void TearDown() override {
        // prompt and wait die with the fixture, so leaving them installed would leave dangling
        // global pointers.
        SetWaitWindow(nullptr);
        SetPrompt(nullptr);
    }
    // Reads column 0 of the shown record rows only. After a sort, three names come back, not the
    // total row.
    QStringList Names() const {
        QStringList out;
        for (int r = 0; r < view.Model()->RowShownCount(); ++r)
            out << view.Model()->index(r, 0).data().toString();
        return out;
    }
    CScriptedPrompt prompt;
    WaitRecorder wait;
    CListView view;
    Rows* rows = nullptr;
};
} // namespace

TEST_F(ListViewTest, RefreshShowsTheWaitWindowAndReportsAFailure) {
    ASSERT_TRUE(view.Refresh());
    // Exactly one wait text is shown, and the window is closed again before Refresh returns.
    EXPECT_EQ(wait.shown, QStringList({"正在读取数据，请稍候……"}));
    EXPECT_EQ(wait.open, 0);
    EXPECT_EQ(view.Model()->rowCount(), 4); // three rows and "合计"
    // The total stays in sight in the footer, not as the table's last row.
    EXPECT_TRUE(view.Table()->isRowHidden(3));
    EXPECT_TRUE(view.Footer()->isVisibleTo(&view));
    EXPECT_EQ(view.Footer()->model()->index(0, 0).data().toString(), "合计");
    EXPECT_EQ(view.Footer()->model()->index(0, 1).data().toString(), "60.00");
    // On the failing path the prompt gets "读取数据失败：" plus the source's error, and the model is left
    // with no shown rows.
    rows->error = "连接中断";
    EXPECT_FALSE(view.Refresh());
    EXPECT_TRUE(prompt.Saw("读取数据失败：连接中断"));
    EXPECT_EQ(view.Model()->RowShownCount(), 0);
}

TEST_F(ListViewTest, HeaderClickSortsAndDragMovesAndBothAreKept) {
    view.Refresh();
    QHeaderView* header = view.Table()->horizontalHeader();
    // Clicking section 1 (金额) sorts ascending, 10, 20, 30 → 甲, 乙, 丙. The same click again reverses
    // the order.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    EXPECT_EQ(Names(), QStringList({"甲", "乙", "丙"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    EXPECT_EQ(Names(), QStringList({"丙", "乙", "甲"}));
    // The header's own move (what a drag ends in) becomes the model's column order.
    header->moveSection(2, 0);
    EXPECT_EQ(view.Model()->headerData(0, Qt::Horizontal).toString(), "日期");
    EXPECT_EQ(header->logicalIndex(0), 0); // the header shows the model's order again
    header->resizeSection(1, 240);
    EXPECT_EQ(view.Model()->ShownColumn(1).width, 240);

    // A second view using the same store key reloads the moved order and the width. It also
    // reloads sort type 2 for 金额, the value left by the second, descending click.
    CListView again;
    again.SetColumns(columns(), std::make_unique<CIniColumnStore>("test.view", 1, 2));
    EXPECT_EQ(again.Model()->headerData(0, Qt::Horizontal).toString(), "日期");
    EXPECT_EQ(again.Model()->ShownColumn(1).width, 240);
    EXPECT_EQ(again.Model()->Columns()[1].sortType, 2);
    EXPECT_EQ(again.Table()->horizontalHeader()->sectionSize(1), 240);
}

TEST_F(ListViewTest, ColumnDialogHidesReordersAndSorts) {
    view.Refresh();
    // The dialog edits its own column list, and the view changes only when ApplyColumns is given
    // dialog.Columns().
    CDlgListColumns dialog(view.Model()->Columns());
    QTableWidget* grid = dialog.Grid();
    ASSERT_EQ(grid->rowCount(), 3);
    // Moving row 2 to the top shifts 名称 and 金额 down, so 金额 ends up in grid row 2. Cell column 5
    // holds the sort combo.
    dialog.MoveRow(2, 0);                                                // 日期 first
    grid->item(2, 0)->setCheckState(Qt::Unchecked);                      // 金额 (now third) hidden
    static_cast<QComboBox*>(grid->cellWidget(0, 5))->setCurrentIndex(2); // 日期 descending
    view.Model()->ApplyColumns(dialog.Columns());
    EXPECT_EQ(view.Model()->columnCount(), 2);
    EXPECT_EQ(view.Model()->headerData(0, Qt::Horizontal).toString(), "日期");
    // With 日期 descending first, row 0 is 2026-01-03 (丙). 名称 is now column 1 because 金额 is hidden.
    EXPECT_EQ(view.Model()->index(0, 1).data().toString(), "丙");
    EXPECT_FALSE(view.Model()->HasTotalRow()); // the summed column is hidden
    EXPECT_FALSE(view.Footer()->isVisibleTo(&view));
    EXPECT_FALSE(view.Table()->isRowHidden(2));
}

TEST_F(ListViewTest, FilterDialogChecksItsInputAndFilters) {
    view.Refresh();
    CDlgListFilter dialog(view.Model()->Columns());
    auto [from, to] = dialog.Edits("Money");
    ASSERT_TRUE(from && to);
    // Text that is not a number is refused with a prompt, and the dialog stays open (result 0).
    from->setText("十五");
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(prompt.Saw("“金额”请输入数字。"));
    EXPECT_EQ(dialog.result(), 0);
    from->setText("15");
    // 金额 ≥ 15 drops 甲 (10) and 日期 ≤ 2026-01-02 drops 丙, leaving 乙. Total then sums only that row:
    // 20.
    dialog.Edits("Day").second->setText("2026-01-02");
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    view.Model()->ApplyColumns(dialog.Columns());
    EXPECT_EQ(Names(), QStringList({"乙"}));
    EXPECT_DOUBLE_EQ(view.Model()->Total("Money"), 20.0);
}

TEST_F(ListViewTest, ExportAsksForTheFileAndSaysItIsDone) {
    view.Refresh();
    QTemporaryDir dir;
    // The queued text is the file name the view asks the prompt for.
    prompt.QueueText(dir.filePath("清单.html"));
    ASSERT_TRUE(view.Export(CListExport::Html));
    EXPECT_TRUE(prompt.Saw("导出完成。"));
    EXPECT_TRUE(wait.shown.contains("正在导出，请稍候……"));
    QFile f(dir.filePath("清单.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains("测试清单"));
    EXPECT_TRUE(html.contains("制表人：张三"));
    // Cancelled file choice: nothing written, nothing said.
    prompt.Clear();
    // With nothing queued, the file choice comes back empty, so Export returns false without
    // writing.
    EXPECT_FALSE(view.Export(CListExport::Text));
    EXPECT_FALSE(prompt.Saw("导出完成。"));
}

TEST(QtWaitWindow, ShowsTextProgressAndCancel) {
    CQtWaitWindow window;
    // Begin creates the dialog and End destroys it, which is why Dialog() is null afterwards.
    window.Begin("正在备份账套……", 10, true);
    ASSERT_NE(window.Dialog(), nullptr);
    EXPECT_TRUE(window.Dialog()->isVisible());
    EXPECT_EQ(window.Dialog()->labelText(), "正在备份账套……");
    window.Progress(4, "正在写入备份文件……");
    EXPECT_EQ(window.Dialog()->value(), 4);
    EXPECT_EQ(window.Dialog()->labelText(), "正在写入备份文件……");
    EXPECT_FALSE(window.Cancelled());
    QPushButton* cancel = window.Dialog()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "取消");
    cancel->click();
    EXPECT_TRUE(window.Cancelled());
    window.End();
    EXPECT_EQ(window.Dialog(), nullptr);
    // Work that cannot stop shows no cancel button.
    window.Begin("正在恢复账套……", 0, false);
    EXPECT_EQ(window.Dialog()->findChild<QPushButton*>(), nullptr);
    window.End();
}

TEST(WaitScope, NestedScopesShowOneWindow) {
    WaitRecorder recorder;
    SetWaitWindow(&recorder);
    {
        // Only the outermost scope opens a window. The inner scope's text is never shown, and the
        // window stays open until the outer scope ends.
        CWaitScope outer("导入");
        EXPECT_EQ(recorder.open, 1);
        {
            CWaitScope inner("读取文件");
            EXPECT_EQ(recorder.open, 1);
        }
        EXPECT_EQ(recorder.open, 1);
    }
    EXPECT_EQ(recorder.open, 0);
    EXPECT_EQ(recorder.shown, QStringList({"导入"}));
    SetWaitWindow(nullptr);
}

// Loading rows again after a total was shown: every record row is in sight, only the total's row is hidden.
TEST(ListView, ReloadKeepsEveryRecordRowInSight) {
    CListView view;
    view.SetColumns({{.key = "Name", .caption = "名称", .order = 0},
                     {.key = "Money", .caption = "金额", .dataType = ListAmount, .order = 1, .sum = true}});
    // The empty load first makes the second SetRows a reload. It must show rows 0 and 1 and hide
    // only row 2, the total.
    view.Model()->SetRows({});
    view.Model()->SetRows({{"甲", 1.0}, {"乙", 2.0}});
    view.show();
    EXPECT_FALSE(view.Table()->isRowHidden(0));
    EXPECT_FALSE(view.Table()->isRowHidden(1));
    EXPECT_TRUE(view.Table()->isRowHidden(2));
}
