#include "billform/AmountWords.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* amount;
    int style;
    const char* words;
};

// The central bank's examples for filling notes, and the edges of the zero and 整 rules.
const Case kCases[] = {
    {"1409.50", 1, "壹仟肆佰零玖元伍角"},
    {"6007.14", 1, "陆仟零柒元壹角肆分"},
    {"16409.02", 1, "壹万陆仟肆佰零玖元零贰分"},
    {"325.04", 1, "叁佰贰拾伍元零肆分"},
    {"10.00", 1, "壹拾元整"},
    {"0.05", 1, "伍分"},
    {"0.50", 1, "伍角"},
    {"0", 1, "零元整"},
    {"100000.00", 1, "壹拾万元整"},
    {"100010.01", 1, "壹拾万零壹拾元零壹分"},
    {"1000000001.00", 1, "壹拾亿零壹元整"},
    {"100010000", 1, "壹亿零壹万元整"},
    {"20000000.10", 1, "贰仟万元零壹角"},
    {"99999999999.99", 1, "玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
    {"999999999999.99", 1, "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
    {"0.005", 1, "壹分"},
    {"2.675", 1, "贰元陆角捌分"},
    // 有零/没零: the optional 零 of a zero 万 or 元 digit followed by a non-zero digit.
    {"1680.32", 1, "壹仟陆佰捌拾元零叁角贰分"},
    {"1680.32", 8, "壹仟陆佰捌拾元叁角贰分"},
    {"107000.53", 9, "壹拾万零柒仟元零伍角叁分"},
    {"107000.53", 10, "壹拾万柒仟元伍角叁分"},
    {"20000000.10", 8, "贰仟万元壹角"},
    {"16409.02", 8, "壹万陆仟肆佰零玖元零贰分"}, // this 零 is required in every variant
    // 有整/没整
    {"10.00", 8, "壹拾元"},
    {"10.00", 9, "壹拾元"},
    {"10.00", 10, "壹拾元整"},
    // US dollars and the numeric form
    {"1409.50", 3, "美元壹仟肆佰零玖元伍角"},
    {"1409.50", 7, "壹仟肆佰零玖美元伍拾美分"},
    {"10", 7, "壹拾美元整"},
    {"0.05", 7, "伍美分"},
    {"1409.50", 4, "壹仟肆佰零玖点伍"},
    {"325.04", 4, "叁佰贰拾伍点零肆"},
    // English
    {"1409.50", 2, "ONE THOUSAND FOUR HUNDRED AND NINE DOLLARS AND FIFTY CENTS ONLY"},
    {"21.01", 2, "TWENTY-ONE DOLLARS AND ONE CENT ONLY"},
    {"1000000", 2, "ONE MILLION DOLLARS ONLY"},
    {"0.05", 2, "FIVE CENTS ONLY"},
    {"1409.50", 5, "SAY US DOLLARS ONE THOUSAND FOUR HUNDRED AND NINE AND CENTS FIFTY ONLY"},
    {"12", 5, "SAY US DOLLARS TWELVE ONLY"},
    {"1409.50", 6, "ONE THOUSAND FOUR HUNDRED AND NINE AND 50/100"},
    {"99999999999.99", 6,
     "NINETY-NINE BILLION NINE HUNDRED AND NINETY-NINE MILLION NINE HUNDRED AND NINETY-NINE THOUSAND NINE "
     "HUNDRED "
     "AND NINETY-NINE AND 99/100"},
    // Nothing to write: never a crash, never a wrong amount.
    {"-5", 1, ""},
    {"-0.01", 2, ""},
    {"abc", 1, ""},
    {"", 1, ""},
    {"1.2.3", 1, ""},
    {"1000000000000", 1, ""},
    {"99999999999999999999999999", 1, ""},
    {"12", 11, ""},
};

TEST(AmountWords, Table) {
    for (const Case& c : kCases)
        EXPECT_EQ(CAmountWords::Convert(QString::fromUtf8(c.amount), c.style), QString::fromUtf8(c.words))
            << c.amount << " style " << c.style;
}

TEST(AmountWords, DoubleInputRoundsToFen) {
    EXPECT_EQ(CAmountWords::Convert(1409.5, 1), QStringLiteral("壹仟肆佰零玖元伍角"));
    EXPECT_EQ(CAmountWords::Convert(0.1 + 0.2, 1), QStringLiteral("叁角"));
    EXPECT_EQ(CAmountWords::Convert(std::numeric_limits<double>::quiet_NaN(), 1), QString());
    EXPECT_EQ(CAmountWords::Convert(std::numeric_limits<double>::infinity(), 1), QString());
}

TEST(AmountWords, StyleNoneKeepsTheAmount) {
    EXPECT_EQ(CAmountWords::Convert(QStringLiteral("12.5"), 0), "12.5");
}

} // namespace
