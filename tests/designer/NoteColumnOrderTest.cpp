/*
 * Drives CNoteColumnOrder::Renumber with table-driven cases. Each row has an id, its present
 * ColOrder, an optional sub-table column given as "table/column", and a moved flag. Renumber
 * returns a map from id to new order, and each case lists the number every row should get. The
 * cases show that numbers close gaps and start at 0, that ties are broken by id, and that all
 * parts of one sub-table column share one number.
 */
#include "note/NoteColumnOrder.h"

#include <gtest/gtest.h>

namespace {
using Entry = CNoteColumnOrder::Entry;

// A row: id, ColOrder now, "table/column" of its sub-table ("" for none), moved.
Entry R(int id, int order, const QString& subTable = {}, bool moved = false) {
    Entry e;
    e.id = id;
    e.order = order;
    if (!subTable.isEmpty()) {
        // section splits at the first slash: the sub-table name is the text before it, the column
        // name the text after it.
        e.subTableName = subTable.section('/', 0, 0);
        e.subTableColName = subTable.section('/', 1);
    }
    e.moved = moved;
    return e;
}

struct Case {
    const char* what;
    QList<Entry> rows;
    QList<int> want; // the new ColOrder of each row, in the order of ROWS
};

class ColumnOrder : public ::testing::TestWithParam<Case> {};

TEST_P(ColumnOrder, NumbersFollowThePresentOrderWithoutGaps) {
    const Case& c = GetParam();
    // R copies its id into each Entry, so the test reads the results back by id.
    const QHash<int, int> got = CNoteColumnOrder::Renumber(c.rows);
    QList<int> orders;
    for (const Entry& e : c.rows)
        orders << got.value(e.id, -1);
    EXPECT_EQ(orders, c.want) << c.what;
}

// Two worked examples. Orders 0, 1, 3 and 6 close up to 0, 1, 2 and 3. In the case with a part
// moved into a later column, row 2 moved into 明细/账号 takes that column's number 3, while row 3 in
// 明细/户名 keeps 1 and row 4 keeps 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnOrder,
    ::testing::Values(
        Case{"nothing", {}, {}},
        Case{"gaps a removed column left close up", {R(1, 0), R(2, 1), R(4, 3), R(5, 6)}, {0, 1, 2, 3}},
        Case{"a repeated number splits by id", {R(2, 1), R(1, 1), R(3, 2)}, {1, 0, 2}},
        Case{"a sub-table column is one number",
             {R(1, 0), R(2, 1, "明细/户名"), R(3, 1, "明细/户名"), R(4, 2), R(5, 1, "明细/户名")},
             {0, 1, 1, 2, 1}},
        Case{"the order the user gave stays",
             {R(3, 0), R(1, 1, "明细/户名"), R(2, 2), R(4, 1, "明细/户名")},
             {0, 1, 2, 1}},
        Case{"an added part joins its column where the column stands",
             {R(1, 0), R(2, 1, "明细/户名"), R(3, 2), R(4, 3, "明细/户名", true)},
             {0, 1, 2, 1}},
        Case{"a part moved into a later column does not drag that column forward",
             {R(1, 0), R(2, 1, "明细/账号", true), R(3, 1, "明细/户名"), R(4, 2), R(5, 3, "明细/账号")},
             {0, 3, 1, 2, 3}},
        Case{"a column of moved parts alone stands where the first of them stood",
             {R(1, 0), R(2, 1, "明细/户名", true), R(3, 2), R(4, 3, "明细/户名", true)},
             {0, 1, 2, 1}},
        Case{"a part moved out of its column stays beside it",
             {R(1, 0), R(2, 1, "明细/户名"), R(3, 1, {}, true), R(4, 1, "明细/户名"), R(5, 2)},
             {0, 1, 2, 1, 3}},
        Case{"one column name in two sub-tables is two columns",
             {R(1, 0, "明细/户名"), R(2, 0, "附表/户名"), R(3, 1)},
             {0, 1, 2}}));
} // namespace
