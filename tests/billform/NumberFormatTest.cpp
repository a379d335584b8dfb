/*
 * Tests how edit values are shown, filtered while typed, and normalised for storage, and how
 * amounts are laid into printed cells. CNumberFormat::Format takes stored text and an
 * EditFormatStruct that carries rounding, separators, scaling, prefix and suffix. FilterInput cuts
 * typed text down to what the input mode allows. CPartValue::Normalise strips display symbols to
 * the stored form. CAmountCells spreads an amount over digit cells or fixed boxes and reports
 * overflow instead of showing a wrong figure.
 */
#include "billform/NumberFormat.h"
#include "billform/AmountCells.h"
#include "billform/Decimal.h"
#include "billform/PartValue.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Amount input with two decimals by default; every other field keeps its default.
EditFormatStruct Amount(int decimals = 2) {
    EditFormatStruct f;
    f.inputMode = EditFormatStruct::InputAmount;
    f.decimals = decimals;
    return f;
}

TEST(NumberFormat, RoundingModes) {
    struct Case {
        const char* value;
        int mode;
        const char* shown;
    } cases[] = {
        {"2.345", CDecimal::Up, "2.35"},          {"2.341", CDecimal::Up, "2.35"},
        {"-2.341", CDecimal::Up, "-2.35"},        {"2.349", CDecimal::Down, "2.34"},
        {"-2.349", CDecimal::Down, "-2.34"},      {"2.345", CDecimal::HalfUp, "2.35"},
        {"2.344", CDecimal::HalfUp, "2.34"},      {"2.345", CDecimal::HalfEven, "2.34"},
        {"2.335", CDecimal::HalfEven, "2.34"},    {"2.3451", CDecimal::HalfEven, "2.35"},
        {"2.345", CDecimal::NoRounding, "2.345"}, {"9.999", CDecimal::HalfUp, "10.00"},
        {"0.005", CDecimal::HalfUp, "0.01"},      {"1.005", CDecimal::HalfUp, "1.01"},
    };
    for (const Case& c : cases) {
        EditFormatStruct f = Amount();
        f.rounding = c.mode;
        EXPECT_EQ(CNumberFormat::Format(c.value, f), c.shown) << c.value << " mode " << c.mode;
    }
}

TEST(NumberFormat, SeparatorsScalingAndAffixes) {
    EditFormatStruct money = Amount();
    money.sepMode = EditFormatStruct::SepAmount;
    money.prefix = QStringLiteral("¥");
    // 1234567.891 is rounded to .89 first, then grouped in threes.
    EXPECT_EQ(CNumberFormat::Format("1234567.891", money), QStringLiteral("¥1,234,567.89"));
    // The minus sign follows the prefix.
    EXPECT_EQ(CNumberFormat::Format("-1234", money), QStringLiteral("¥-1,234.00"));
    EXPECT_EQ(CNumberFormat::Format("123", money), QStringLiteral("¥123.00"));

    EditFormatStruct plain = Amount(3);
    // With zeroFill off, trailing zeros and a bare point are dropped: 12.50 → 12.5 and 12 → 12.
    plain.zeroFill = false;
    plain.suffix = QStringLiteral("元");
    EXPECT_EQ(CNumberFormat::Format("12.50", plain), QStringLiteral("12.5元"));
    EXPECT_EQ(CNumberFormat::Format("12", plain), QStringLiteral("12元"));

    EditFormatStruct percent = Amount(1);
    percent.scaling = EditFormatStruct::Percent;
    // Scaling comes before rounding: 0.125 × 100 = 12.5 at one decimal. Per mille gives 0.1255 ×
    // 1000 = 125.5, shown as 126 with no decimals.
    EXPECT_EQ(CNumberFormat::Format("0.125", percent), "12.5%");
    EditFormatStruct mille = Amount(0);
    mille.scaling = EditFormatStruct::PerMille;
    EXPECT_EQ(CNumberFormat::Format("0.1255", mille), QStringLiteral("126‰"));

    EditFormatStruct account;
    account.sepMode = EditFormatStruct::SepAccount;
    // Account numbers are grouped in fours from the left.
    EXPECT_EQ(CNumberFormat::Format("6222020200112233", account), "6222 0202 0011 2233");
    EditFormatStruct custom;
    custom.sepSymbol = "-";
    custom.sepGroup = 3;
    custom.sepReverse = false;
    // With sepReverse false, groups are counted from the left; with true, from the right, which
    // leaves the short group first.
    EXPECT_EQ(CNumberFormat::Format("ABCDEFG", custom), "ABC-DEF-G");
    custom.sepReverse = true;
    EXPECT_EQ(CNumberFormat::Format("ABCDEFG", custom), "A-BCD-EFG");
    // A value that is not a number is shown as typed rather than lost.
    EXPECT_EQ(CNumberFormat::Format("abc", money), QStringLiteral("¥abc"));
    // Empty text stays empty and gets no prefix.
    EXPECT_EQ(CNumberFormat::Format("", money), QString());
}

TEST(NumberFormat, InputFilterAndStoredForms) {
    EditFormatStruct digits;
    digits.inputMode = EditFormatStruct::InputDigits;
    digits.maxLength = 4;
    // Letters and the minus sign are dropped, then the digits are cut to maxLength, so 12345
    // becomes 1234.
    EXPECT_EQ(CNumberFormat::FilterInput("12a3-45", digits), "1234");
    EditFormatStruct letters;
    letters.inputMode = EditFormatStruct::InputLetters;
    EXPECT_EQ(CNumberFormat::FilterInput(QStringLiteral("ab1C中"), letters), "abC");
    // Only the leading minus and the first point are kept, so the second point is dropped and the
    // digits stop at two decimals.
    EXPECT_EQ(CNumberFormat::FilterInput("-1.2.3x", Amount()), "-1.23");
    // Input-method forms become ASCII; an amount takes no more decimals than its part holds.
    EditFormatStruct noRounding = Amount();
    // With this rounding value, the test expects 1234.567 to keep all three decimals instead of
    // being cut to two.
    noRounding.rounding = 4;
    EditFormatStruct whole = Amount();
    // With no decimals allowed, the point is dropped and its digits are kept: "12.5" → "125".
    whole.decimals = 0;
    const struct {
        const char* typed;
        EditFormatStruct fmt;
        const char* kept;
    } typing[] = {
        {"1２0０0", Amount(), "12000"},
        {"1234。5", Amount(), "1234.5"},
        {"1234．56", Amount(), "1234.56"},
        {"－12", Amount(), "-12"},
        {"1234.567", Amount(), "1234.56"},
        {"1234.567", noRounding, "1234.567"},
        {"12.5", whole, "125"},
        {"٣4", Amount(), "4"}, // other scripts' digits are not ASCII digits
        {"１２ａ３", digits, "123"},
        {"ＡＢ1c", letters, "ABc"},
    };
    for (const auto& t : typing)
        EXPECT_EQ(CNumberFormat::FilterInput(QString::fromUtf8(t.typed), t.fmt), QString::fromUtf8(t.kept))
            << t.typed;

    // The symbol, separators, blanks and 元 are stripped, but written decimals stay ("1234.50").
    // Dates become zero-padded ISO text, and plain text, blanks included, is left untouched.
    EXPECT_EQ(CPartValue::Normalise(CPartValue::Amount, QStringLiteral("¥1,234.50")), "1234.50");
    EXPECT_EQ(CPartValue::Normalise(CPartValue::Amount, QStringLiteral(" -12 元")), "-12");
    EXPECT_EQ(CPartValue::Normalise(CPartValue::Date, QStringLiteral("2004年2月1日")), "2004-02-01");
    EXPECT_EQ(CPartValue::Normalise(CPartValue::Text, QStringLiteral(" a b ")), QStringLiteral(" a b "));
}

// There are high − low + 1 cells, and cell 0 is the fen: 1234.5 over 8..0 fills nine cells ending
// 5, 0. With low 2, the last cell is the yuan, so 907 ends in 柒. The symbol sits just above the
// highest digit, and seal fills the cells above it.
TEST(AmountCells, AmountDetail) {
    const QString yuan = QStringLiteral("¥");
    auto cells = [&](const char* value, int high, int low, const QString& seal = {}, bool upper = false) {
        return CAmountCells::AmountDetail(value, high, low, yuan, upper, seal);
    };
    EXPECT_EQ(cells("1234.5", 8, 0).cells, QStringList({"", "", yuan, "1", "2", "3", "4", "5", "0"}));
    EXPECT_EQ(cells("1234.5", 8, 0, "X").cells, QStringList({"X", "X", yuan, "1", "2", "3", "4", "5", "0"}));
    EXPECT_EQ(cells("0.5", 4, 0).cells, QStringList({"", yuan, "0", "5", "0"}));
    EXPECT_EQ(cells("907", 5, 2, {}, true).cells,
              QStringList({yuan, QStringLiteral("玖"), QStringLiteral("零"), QStringLiteral("柒")}));
    // The highest cell holds the highest digit: no room for the symbol, but the amount is whole.
    EXPECT_EQ(cells("1234", 5, 0).cells, QStringList({"1", "2", "3", "4", "0", "0"}));
    EXPECT_FALSE(cells("1234", 5, 0).overflow);
    // Too large, cents below the lowest cell, negative, not a number: reported, nothing shown.
    for (const char* bad : {"12345678", "12.34", "-1", "x"}) {
        const auto r = cells(bad, 6, 2);
        EXPECT_TRUE(r.overflow) << bad;
        EXPECT_EQ(r.cells.join(QString()), QString()) << bad;
    }
    // An empty amount gives five blank cells.
    EXPECT_EQ(cells("", 4, 0).cells, QStringList({"", "", "", "", ""}));
}

TEST(AmountCells, SpacedBox) {
    const QString seal = QStringLiteral("¥");
    // As an amount, 123.45 is written as its digits without the point, right-aligned, with the
    // seal once before them. The fill flag repeats the seal into every blank on the left.
    EXPECT_EQ(CAmountCells::SpacedBox("123.45", true, 8, seal, false).cells,
              QStringList({"", "", seal, "1", "2", "3", "4", "5"}));
    EXPECT_EQ(CAmountCells::SpacedBox("123.45", true, 8, seal, true).cells,
              QStringList({seal, seal, seal, "1", "2", "3", "4", "5"}));
    // Text is left-aligned and followed by one seal, then blanks unless fill is on.
    EXPECT_EQ(CAmountCells::SpacedBox("AB", false, 4, "*", false).cells, QStringList({"A", "B", "*", ""}));
    EXPECT_EQ(CAmountCells::SpacedBox("AB", false, 4, "*", true).cells, QStringList({"A", "B", "*", "*"}));
    EXPECT_TRUE(CAmountCells::SpacedBox("12345", false, 4, "*", false).overflow);
    // Four digits that fit four cells as text overflow the same four cells as an amount.
    EXPECT_TRUE(CAmountCells::SpacedBox("1234", true, 4, "*", false).overflow);
    // Amount boxes take unit captions ending at 分. Text boxes take captions from the comma list
    // and leave the rest blank.
    EXPECT_EQ(CAmountCells::SpacedBoxLabels(true, 4, {}), QStringList({"拾", "元", "角", "分"}));
    EXPECT_EQ(CAmountCells::SpacedBoxLabels(false, 3, "甲,乙"), QStringList({"甲", "乙", ""}));
}

} // namespace
