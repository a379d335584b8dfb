/*
 * Checks the window that CBrxQuery::ShowData builds from a recordset. An open recordset becomes a
 * titled table widget with one row per record and one column per field, plus a label. A closed
 * recordset is refused with one prompt message and no window. Each test installs a scripted prompt
 * with SetPrompt and removes it again at the end.
 */
#include "db/ui/BrxQuery.h"
#include "db/AdoRecordSet.h"
#include "db/BrxRecordset.h"
#include "platform/ScriptedPrompt.h"

#include <QLabel>
#include <QTableWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(BrxQueryTest, ShowsTheRowsOfARecordset) {
    CScriptedPrompt prompt;
    SetPrompt(&prompt);
    CBrxRecordset source;
    source.SetColumns({"AcctName", "Balance"});
    source.AddRow({"现金", 12.5});
    source.AddRow({"银行", QVariant()});
    CAdoRecordSet rs;
    // GetRecordset fills rs from the two scripted rows, and ShowData reads rs.
    ASSERT_TRUE(source.GetRecordset(rs));
    CBrxQuery query;
    ASSERT_TRUE(query.ShowData(rs, "日记账", "2024年"));
    auto* table = query.Window()->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), "现金");
    // The number is shown with eight decimal places, and the null value of the second row is shown
    // as an empty cell.
    EXPECT_EQ(table->item(0, 1)->text(), "12.50000000");
    EXPECT_EQ(table->item(1, 1)->text(), "");
    EXPECT_EQ(query.Window()->windowTitle(), "日记账");
    EXPECT_NE(query.Window()->findChild<QLabel*>(), nullptr);
    EXPECT_TRUE(prompt.Messages().isEmpty());
    query.Window()->close();
    SetPrompt(nullptr);
}

TEST(BrxQueryTest, ClosedRecordsetTellsTheUser) {
    CScriptedPrompt prompt;
    SetPrompt(&prompt);
    CAdoRecordSet closed;
    CBrxQuery query;
    // A default-built recordset was never opened, so ShowData returns false and Window stays null.
    EXPECT_FALSE(query.ShowData(closed, "t", "c"));
    EXPECT_EQ(prompt.Messages(), QStringList{"调用CBrxQuery::ShowData错误"});
    EXPECT_EQ(query.Window(), nullptr);
    SetPrompt(nullptr);
}

} // namespace
