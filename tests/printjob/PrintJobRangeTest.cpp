/*
 * Tests, with no database, how print ranges are parsed and formatted and how pages are ordered.
 * Parse takes the text and a list size, where -1 means none, and returns whether it accepts; rows
 * come out ascending with repeats dropped. Format writes a list in the short form that Parse reads
 * back. Pages expands each note's jobs into entries of note index, job and copy, by copies,
 * collation and interleaving.
 */
#include "print/PrintJobRange.h"
#include "print/PrintJobOrder.h"

#include <QString>
#include <gtest/gtest.h>

namespace {
struct RangeCase {
    const char* text;
    int rowCount;
    bool accepted;
    QList<int> rows;
};

// Spaces around numbers and dashes are allowed. A range must rise, so 5-5 and 7-5 fail, as do
// zero, signs, empty items and text.
TEST(PrintJobRangeTest, ParsesOrRefuses) {
    const RangeCase cases[] = {
        {"1,3,5-7", 10, true, {1, 3, 5, 6, 7}},
        {" 1 , 3 ,5 - 7 ", 10, true, {1, 3, 5, 6, 7}},
        {"7,2,2,1-3", 10, true, {1, 2, 3, 7}}, // list order, a repeated row once
        {"10", 10, true, {10}},
        {"11", 10, false, {}}, // past the list
        {"9-11", 10, false, {}},
        {"11", -1, true, {11}}, // no list size given
        {"5-5", 10, false, {}},
        {"7-5", 10, false, {}},
        {"5-", 10, false, {}},
        {"-5", 10, false, {}},
        {"0", 10, false, {}},
        {"0-3", 10, false, {}},
        {"x", 10, false, {}},
        {"1x", 10, false, {}},
        {"+1", 10, false, {}},
        {"1-2-3", 10, false, {}},
        {"1,,2", 10, false, {}},
        {"1,", 10, false, {}},
        {",1", 10, false, {}},
        {"", 10, false, {}},
        {"   ", 10, false, {}},
        {"99999999999", -1, false, {}},
    };
    for (const RangeCase& c : cases) {
        // Seeded with 42 so each case shows that Parse replaces the list, and leaves it empty when
        // it refuses.
        QList<int> rows{42};
        EXPECT_EQ(CPrintJobRange::Parse(QString::fromUtf8(c.text), c.rowCount, rows), c.accepted) << c.text;
        EXPECT_EQ(rows, c.rows) << c.text;
    }
}

// Runs of three or more become a-b, while pairs such as 8,9 stay as a list, so every text fits
// Parse's rule that a range must rise.
TEST(PrintJobRangeTest, CanonicalFormParsesToTheSameRows) {
    const QList<QList<int>> sets = {{1}, {1, 2}, {1, 2, 3}, {1, 3, 5, 6, 7}, {2, 3, 4, 8, 9, 12, 13, 14, 15}};
    const QStringList texts = {"1", "1,2", "1-3", "1,3,5-7", "2-4,8,9,12-15"};
    for (int i = 0; i < sets.size(); ++i) {
        EXPECT_EQ(CPrintJobRange::Format(sets[i]), texts[i]);
        QList<int> back;
        ASSERT_TRUE(CPrintJobRange::Parse(texts[i], -1, back));
        EXPECT_EQ(back, sets[i]);
    }
}

struct OrderCase {
    const char* name;
    QList<QList<int>> jobs;
    int copies;
    bool collate;
    bool interleave;
    QList<PrintJobPageStruct> pages;
};

// Without collation each job's copies print together; with it the whole set repeats per copy.
// Interleaving takes one job from each note in turn and finishes the longer list alone, and zero
// copies give no pages.
TEST(PrintJobOrderTest, CopiesCollateAndInterleave) {
    const QList<QList<int>> three = {{11, 12, 13}};
    const QList<QList<int>> threeAndTwo = {{11, 12, 13}, {21, 22}};
    const OrderCase cases[] = {
        {"in place",
         three,
         2,
         false,
         false,
         {{0, 11, 0}, {0, 11, 1}, {0, 12, 0}, {0, 12, 1}, {0, 13, 0}, {0, 13, 1}}},
        {"collated",
         three,
         2,
         true,
         false,
         {{0, 11, 0}, {0, 12, 0}, {0, 13, 0}, {0, 11, 1}, {0, 12, 1}, {0, 13, 1}}},
        {"note after note",
         threeAndTwo,
         1,
         false,
         false,
         {{0, 11, 0}, {0, 12, 0}, {0, 13, 0}, {1, 21, 0}, {1, 22, 0}}},
        {"interleaved",
         threeAndTwo,
         1,
         false,
         true,
         {{0, 11, 0}, {1, 21, 0}, {0, 12, 0}, {1, 22, 0}, {0, 13, 0}}},
        {"interleaved, collated",
         threeAndTwo,
         2,
         true,
         true,
         {{0, 11, 0},
          {1, 21, 0},
          {0, 12, 0},
          {1, 22, 0},
          {0, 13, 0},
          {0, 11, 1},
          {1, 21, 1},
          {0, 12, 1},
          {1, 22, 1},
          {0, 13, 1}}},
        {"no copies", three, 0, false, false, {}},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(CPrintJobOrder::Pages(c.jobs, c.copies, c.collate, c.interleave), c.pages) << c.name;
    }
}
} // namespace
