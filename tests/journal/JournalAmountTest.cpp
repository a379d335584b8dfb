/*
 * Tests amount comparison with tolerances and rounding to fen, plus the date reader shared by
 * imports. None of these tests touches a database.
 */
#include "journal/JournalAmount.h"
#include "journal/JournalDate.h"

#include <gtest/gtest.h>

namespace {

TEST(JournalAmount, TolerancesSeeTheDecimalDifference) {
    struct Case {
        double a, b, tolerance;
        bool below;
    };
    // The cases depend on the decimal difference: 100.0009 − 100 is 0.0009, which is below 0.001
    // but not below 0.0009. 1200.001 − 1200 is not below 0.001. A negative difference is judged by
    // its size.
    const Case cases[] = {
        {100.0009, 100.00, 0.001, true}, {1200.001, 1200, 0.001, false}, {100.0009, 100.00, 0.0009, false},
        {0.000004, 0, 0.000001, false},  {0.0000004, 0, 0.000001, true}, {-0.00002, 0, 0.00001, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CJournalAmount::Below(c.a, c.b, c.tolerance), c.below) << c.a << " - " << c.b;
    // AtMost accepts the equality that Below refused for the same numbers.
    EXPECT_TRUE(CJournalAmount::AtMost(100.0009, 100.00, 0.0009));
    // 0.1 + 0.2 is not equal to 0.3 as doubles, yet Diff returns exactly 0.
    EXPECT_EQ(CJournalAmount::Diff(0.1 + 0.2, 0.3), 0.0);
}

TEST(JournalAmount, ToFenRoundsTheDecimalValue) {
    // 2.675 rounds up despite its binary value, and −1.005 rounds away from zero to −1.01.
    EXPECT_EQ(CJournalAmount::ToFen(2.675), 2.68); // 2.67499999… as a double
    EXPECT_EQ(CJournalAmount::ToFen(-1.005), -1.01);
    EXPECT_EQ(CJournalAmount::ToFen(700.0000000000001), 700.0);
}

// The imports' shared date reading: each written form, and what must not pass for a date.
TEST(JournalDate, ReadsTheFormsImportedFilesWrite) {
    const QDate d(2026, 3, 5);
    // Accepted: dashes, slashes or dots without leading zeros, the Chinese form, surrounding
    // spaces with a time, eight digits, and a day number. Rejected: impossible days, month 13,
    // month-first order, "19999", empty text and trailing characters.
    const std::pair<const char*, QDate> cases[] = {
        {"2026-03-05", d},
        {"2026/3/5", d},
        {"2026.3.5", d},
        {"2026年3月5日", d},
        {" 2026-03-05 08:30:00 ", d},
        {"20260305", d},
        {"46086", d},
        {"2026-02-30", QDate()},
        {"20261305", QDate()},
        {"3/5/2026", QDate()},
        {"19999", QDate()},
        {"", QDate()},
        {"2026-03-05x", QDate()},
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(CJournalDate::FromText(QString::fromUtf8(text)), date) << text;
}

} // namespace
