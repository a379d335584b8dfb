/*
 * Checks that CNoteModifyTraceInfo::Compare matches saved template parts to current ones, and that
 * Lines turns the result into log text in order. In the cases, a part keeps its identity by id, or
 * else by the same name and type under a new id. A part left unmatched is logged as a deletion and
 * a new one as an addition. Data type and sub-table edits are traced but give no log line.
 */
#include "note/NoteModifyTraceInfo.h"

#include <gtest/gtest.h>

namespace {
using Part = CNoteInfo::NotePartInfoStruct;
using Trace = CNoteModifyTraceInfo::TraceStruct;

// Type defaults to 1 and data type to 0, so cases that differ only in id or name still compare
// with equal types.
Part P(int id, const QString& name, int type = 1, int dataType = 0) {
    Part p;
    p.partId = id;
    p.partName = name;
    p.partType = type;
    p.dataType = dataType;
    return p;
}

// what names the failing case; lines is the exact expected output of Lines, empty when nothing
// should be logged.
struct CompareCase {
    const char* what;
    QList<Part> saved;
    QList<Part> current;
    QStringList lines;
};

class TraceCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(TraceCompare, LinesInOrder) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(CNoteModifyTraceInfo::Lines(CNoteModifyTraceInfo::Compare(c.saved, c.current)), c.lines)
        << c.what;
}

// Parameter names are the case indices, since gtest names cannot hold the spaces in what.
INSTANTIATE_TEST_SUITE_P(
    Cases, TraceCompare,
    ::testing::Values(
        CompareCase{"nothing changed", {P(1, "a"), P(2, "b")}, {P(1, "a"), P(2, "b")}, {}},
        CompareCase{"rename", {P(1, "a"), P(2, "b")}, {P(1, "c"), P(2, "b")}, {"改名 a -> c"}},
        CompareCase{"swap", {P(1, "a"), P(2, "b")}, {P(1, "b"), P(2, "a")}, {"改名 a -> b", "改名 b -> a"}},
        // Cut and pasted: a new id, but the same name and type.
        CompareCase{"cut and paste", {P(1, "a"), P(2, "b")}, {P(2, "b"), P(7, "a")}, {}},
        // The same name on a part of another type is another part.
        CompareCase{"same name, other type", {P(1, "a", 1)}, {P(7, "a", 3)}, {"删除 a ", "添加 a "}},
        CompareCase{"deletion, rename into the freed name, addition",
                    {P(1, "a"), P(2, "b")},
                    {P(2, "a"), P(3, "n")},
                    {"删除 a ", "改名 b -> a", "添加 n "}},
        CompareCase{"additions keep template order", {}, {P(4, "x"), P(3, "y")}, {"添加 x ", "添加 y "}},
        CompareCase{"everything removed", {P(1, "a"), P(2, "b")}, {}, {"删除 a ", "删除 b "}}),
    [](const auto& info) { return std::to_string(info.index); });

// Both parts keep their ids and names, so each edit shows up as a Change entry carrying the new
// part, in list order: amount first, then row.
TEST(TraceCompareChanges, DataTypeAndSubTableChangesAreTracedWithoutLogLines) {
    Part amount = P(1, "a", 1, 0);
    Part row = P(2, "r");
    QList<Part> saved{amount, row};
    amount.dataType = 4; // input mode became amount
    row.subTableName = "明细";
    row.subTableColName = "摘要";
    row.subTableRowNum = 1;
    const auto trace = CNoteModifyTraceInfo::Compare(saved, {amount, row});
    ASSERT_EQ(trace.size(), 2);
    EXPECT_EQ(trace[0].kind, Trace::Change);
    EXPECT_EQ(trace[0].part.dataType, 4);
    EXPECT_EQ(trace[1].part.subTableName, "明细");
    EXPECT_TRUE(CNoteModifyTraceInfo::Lines(trace).isEmpty());
}
} // namespace
