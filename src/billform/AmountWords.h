#pragma once

#include <QString>

// Amounts written out in words, one function per style of the edit box's amount conversion.
class CAmountWords {
public:
    enum Style {
        None = 0,
        ChineseZeroWhole = 1, // 中文大写(有零有整)
        EnglishStyle1 = 2,
        UsdChinese = 3,
        NumericChinese = 4,
        EnglishStyle2 = 5,
        EnglishStyle3 = 6,
        UsdChineseNew = 7,
        ChineseNoZeroNoWhole = 8,
        ChineseZeroNoWhole = 9,
        ChineseNoZeroWhole = 10
    };
    static constexpr qint64 kLimitFen = 100000000000000LL; // below 1e12 yuan: up to 千亿

    // amount is a number as text ("1409.5", "¥1,409.50" is not accepted: normalise first). Rounded half up to
    // the fen; negative, too large or not a number gives an empty text. Style None gives the amount as is.
    static QString Convert(const QString& amount, int style);
    static QString Convert(double amount, int style);

    // Chinese capitals of a whole number with the filling rules for zeros; optionalZero writes the 零 that
    // the rules allow but do not demand (a zero 万/亿 digit followed by a non-zero digit).
    static QString ChineseInteger(qint64 value, bool optionalZero);
    static QString EnglishInteger(qint64 value);

private:
    static QString Chinese(qint64 fen, bool optionalZero, bool whole);
    static QString UsdNew(qint64 fen);
    static QString Numeric(qint64 fen);
    static QString English(qint64 fen, int style);
};
