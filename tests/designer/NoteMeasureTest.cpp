/*
 * Checks CNoteMeasure's conversions between decimal text and scaled integers. Scaled multiplies by
 * the factor and truncates toward zero, accepting a trailing 厘米 only when the unit flag is set.
 * Tenths and Centimetres must round-trip every hundredth from 0.01 to 100.00.
 */
#include "note/NoteMeasure.h"

#include <gtest/gtest.h>

namespace {
struct MeasureCase {
    const char* text;
    int factor;
    bool unit;
    bool ok;
    int value;
};

class NoteMeasure : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(NoteMeasure, ParsesDecimally) {
    const MeasureCase& c = GetParam();
    // A value no case expects; it is only compared when the parse succeeds.
    int value = -12345;
    EXPECT_EQ(CNoteMeasure::Scaled(QString::fromUtf8(c.text), c.factor, &value, c.unit), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(value, c.value) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoteMeasure,
    ::testing::Values(MeasureCase{"2.30", 100, false, true, 230}, MeasureCase{"0.29", 100, false, true, 29},
                      MeasureCase{"22.5", 100, false, true, 2250}, MeasureCase{" 8 ", 100, false, true, 800},
                      MeasureCase{"2.305", 100, false, true, 230}, // truncated
                      MeasureCase{".5", 100, false, true, 50}, MeasureCase{"3.", 100, false, true, 300},
                      MeasureCase{"-0.57", 100, false, true, -57}, MeasureCase{"1.5厘米", 40, true, true, 60},
                      MeasureCase{"1.5 厘米", 40, true, true, 60},
                      MeasureCase{"0.01", 40, false, true, 0}, // 0.4 truncated
                      MeasureCase{"-1.01", 40, false, true, -40}, MeasureCase{"1.5厘米", 40, false, false, 0},
                      MeasureCase{"厘米", 40, true, false, 0}, MeasureCase{"", 100, false, false, 0},
                      MeasureCase{".", 100, false, false, 0}, MeasureCase{"1.2.3", 100, false, false, 0},
                      MeasureCase{"1e2", 100, false, false, 0}, MeasureCase{"abc", 100, false, false, 0},
                      MeasureCase{"2,30", 100, false, false, 0},
                      MeasureCase{"99999999", 100, false, false, 0}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(NoteMeasureAll, EveryHundredthUpToAHundredCentimetresIsExact) {
    int wrong = 0;
    // The text runs from "0.01" to "100.00". Tenths must give back i itself, and Centimetres(i)
    // must give back the same text.
    for (int i = 1; i <= 10000; ++i) {
        const QString text = QString("%1.%2").arg(i / 100).arg(i % 100, 2, 10, QLatin1Char('0'));
        int tenths = 0;
        if (!CNoteMeasure::Tenths(text, &tenths) || tenths != i || CNoteMeasure::Centimetres(i) != text)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(CNoteMeasure::Centimetres(-57), "-0.57");
    EXPECT_EQ(CNoteMeasure::Centimetres(0), "0.00");
}
} // namespace
