#include "journal/JournalAmount.h"

#include <gtest/gtest.h>

namespace {

TEST(JournalAmount, TolerancesSeeTheDecimalDifference) {
    struct Case {
        double a, b, tolerance;
        bool below;
    };
    const Case cases[] = {
        {100.0009, 100.00, 0.001, true}, {1200.001, 1200, 0.001, false}, {100.0009, 100.00, 0.0009, false},
        {0.000004, 0, 0.000001, false},  {0.0000004, 0, 0.000001, true}, {-0.00002, 0, 0.00001, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CJournalAmount::Below(c.a, c.b, c.tolerance), c.below) << c.a << " - " << c.b;
    EXPECT_TRUE(CJournalAmount::AtMost(100.0009, 100.00, 0.0009));
    EXPECT_EQ(CJournalAmount::Diff(0.1 + 0.2, 0.3), 0.0);
}

TEST(JournalAmount, ToFenRoundsTheDecimalValue) {
    EXPECT_EQ(CJournalAmount::ToFen(2.675), 2.68); // 2.67499999… as a double
    EXPECT_EQ(CJournalAmount::ToFen(-1.005), -1.01);
    EXPECT_EQ(CJournalAmount::ToFen(700.0000000000001), 700.0);
}

} // namespace
