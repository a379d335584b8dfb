/*
 * Writes a money amount out in words. Convert turns the text into whole fen with ToFen and
 * dispatches by style to the Chinese, US dollar, numeric or English writers. Each writer splits
 * fen into yuan, 角 and 分, or into dollars and cents. ChineseInteger and EnglishInteger write the
 * whole-number part for all of them. Text that ToFen rejects gives an empty result; style None
 * passes the text through unchanged.
 */
#include "AmountWords.h"

#include "Decimal.h"

#include <QStringList>

namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QStringList kSmallUnits = {"", "拾", "佰", "仟"};
const QStringList kGroupUnits = {"", "万", "亿"};

QString Digit(int d) {
    return QString(kDigits[d]);
}

// Integer fen of an amount text, or -1 when it cannot be converted.
qint64 ToFen(const QString& text) {
    const auto d = CDecimal::Parse(text);
    if (!d || d->Negative())
        return -1;
    const CDecimal fen = d->Rounded(2, CDecimal::HalfUp).Shifted(2);
    // The length is checked before toLongLong so that a digit string too long for qint64 is
    // rejected. kLimitFen then caps the value, which keeps group units within 亿 and English scales
    // within BILLION.
    if (fen.IntDigits().size() > 15)
        return -1;
    const qint64 v = fen.IntDigits().toLongLong();
    return v < CAmountWords::kLimitFen ? v : -1;
}

const char* kOnes[] = {"ZERO",     "ONE",     "TWO",     "THREE",     "FOUR",     "FIVE",    "SIX",
                       "SEVEN",    "EIGHT",   "NINE",    "TEN",       "ELEVEN",   "TWELVE",  "THIRTEEN",
                       "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
const char* kTens[] = {"", "", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};

QString EnglishBelowThousand(int n) {
    QStringList words;
    if (n >= 100) {
        // For example, 115 gives ONE HUNDRED AND FIFTEEN and 42 gives FORTY-TWO.
        words << QString(kOnes[n / 100]) + " HUNDRED";
        n %= 100;
        if (n)
            words << "AND";
    }
    if (n >= 20) {
        words << QString(kTens[n / 10]) + (n % 10 ? QString("-") + kOnes[n % 10] : QString());
    } else if (n > 0) {
        words << kOnes[n];
    }
    return words.join(' ');
}

} // namespace

QString CAmountWords::ChineseInteger(qint64 value, bool optionalZero) {
    if (value == 0)
        return Digit(0);
    QString digits = QString::number(value);
    const int n = digits.size();
    QString out;
    bool pendingZero = false;
    // Digits are scanned from the highest. A zero only sets a pending 零, which is written before
    // the next non-zero digit, so a run of zeros gives at most one 零 and trailing zeros give none.
    int zeroRunEnd = -1; // lowest position of the current zero run
    for (int i = 0; i < n; ++i) {
        const int pos = n - 1 - i; // 0 = ones
        const int d = digits[i].digitValue();
        if (d == 0) {
            pendingZero = true;
            zeroRunEnd = pos;
        } else {
            if (pendingZero) {
                // A run of zeros that ends on a 万 or 亿 digit may go without its 零.
                const bool optional = zeroRunEnd % 4 == 0 && zeroRunEnd > 0 && zeroRunEnd == pos + 1;
                if (!optional || optionalZero)
                    out += Digit(0);
                pendingZero = false;
            }
            out += Digit(d) + kSmallUnits[pos % 4];
        }
        if (pos % 4 == 0 && pos > 0) {
            // The group's unit follows when the group has any non-zero digit.
            bool nonZero = false;
            // The group is this digit and up to three digits above it. So 100000000 gets 亿 but no
            // 万, because its 万 group is all zeros.
            for (int k = std::max(0, i - 3); k <= i; ++k)
                nonZero = nonZero || digits[k] != '0';
            if (nonZero)
                out += kGroupUnits[pos / 4];
        }
    }
    return out;
}

QString CAmountWords::Chinese(qint64 fen, bool optionalZero, bool whole) {
    const qint64 yuan = fen / 100;
    const int jiao = (fen / 10) % 10;
    const int f = fen % 10;
    QString out;
    if (yuan > 0) {
        out = ChineseInteger(yuan, optionalZero) + "元";
        // Example: 140950 fen is 1409 yuan, 5 角 and 0 分, giving 壹仟肆佰零玖元伍角. 1005 fen gives 壹拾元零伍分.
        if (jiao == 0 && f == 0)
            return whole ? out + "整" : out;
        if (jiao != 0) {
            // With optionalZero, 1050 fen gives 壹拾元零伍角.
            if (yuan % 10 == 0 && optionalZero)
                out += Digit(0);
            out += Digit(jiao) + "角";
        } else {
            out += Digit(0); // 角 is zero and 分 is not: the 零 is required
        }
    } else if (jiao == 0 && f == 0) {
        return whole ? QStringLiteral("零元整") : QStringLiteral("零元");
    } else if (jiao != 0) {
        out += Digit(jiao) + "角";
    }
    if (f != 0)
        out += Digit(f) + "分";
    return out;
}

QString CAmountWords::UsdNew(qint64 fen) {
    const qint64 dollars = fen / 100;
    const int cents = fen % 100;
    QString out;
    // Dollars are left out only when there are cents, so 50 fen gives 伍拾美分 and 0 gives 零美元整.
    if (dollars > 0 || cents == 0)
        out = ChineseInteger(dollars, true) + "美元";
    if (cents == 0)
        return out + "整";
    return out + ChineseInteger(cents, true) + "美分";
}

QString CAmountWords::Numeric(qint64 fen) {
    QString out = ChineseInteger(fen / 100, true);
    const int jiao = (fen / 10) % 10;
    const int f = fen % 10;
    if (jiao || f)
        out += "点" + Digit(jiao) + (f ? Digit(f) : QString());
    return out;
}

QString CAmountWords::EnglishInteger(qint64 value) {
    if (value == 0)
        return kOnes[0];
    static const char* scales[] = {"", " THOUSAND", " MILLION", " BILLION"};
    QStringList groups;
    // Works in groups of three from the bottom and skips all-zero groups, so 1000001 gives ONE
    // MILLION ONE.
    for (int s = 0; value > 0; ++s, value /= 1000)
        if (value % 1000)
            groups.prepend(EnglishBelowThousand(int(value % 1000)) + scales[s]);
    return groups.join(' ');
}

QString CAmountWords::English(qint64 fen, int style) {
    const qint64 dollars = fen / 100;
    const int cents = fen % 100;
    const QString d = EnglishInteger(dollars);
    const QString c = EnglishInteger(cents);
    switch (style) {
    case EnglishStyle1: {
        QString out;
        // 101 fen gives ONE DOLLAR AND ONE CENT ONLY; 50 fen gives FIFTY CENTS ONLY.
        if (dollars > 0 || cents == 0)
            out = d + (dollars == 1 ? " DOLLAR" : " DOLLARS");
        if (cents > 0)
            out += (out.isEmpty() ? "" : " AND ") + c + (cents == 1 ? " CENT" : " CENTS");
        return out + " ONLY";
    }
    case EnglishStyle2:
        return "SAY US DOLLARS " + d + (cents ? " AND CENTS " + c : QString()) + " ONLY";
    default: // EnglishStyle3: the cheque form
        // For example, 150 fen gives ONE AND 50/100.
        return d + QStringLiteral(" AND %1/100").arg(cents, 2, 10, QChar('0'));
    }
}

QString CAmountWords::Convert(const QString& amount, int style) {
    if (style == None)
        return amount;
    const qint64 fen = ToFen(amount);
    if (fen < 0)
        return {};
    switch (style) {
    case ChineseZeroWhole:
        return Chinese(fen, true, true);
    case ChineseNoZeroNoWhole:
        return Chinese(fen, false, false);
    case ChineseZeroNoWhole:
        return Chinese(fen, true, false);
    case ChineseNoZeroWhole:
        return Chinese(fen, false, true);
    case UsdChinese:
        return "美元" + Chinese(fen, true, true);
    case UsdChineseNew:
        return UsdNew(fen);
    case NumericChinese:
        return Numeric(fen);
    case EnglishStyle1:
    case EnglishStyle2:
    case EnglishStyle3:
        return English(fen, style);
    default:
        return {};
    }
}

QString CAmountWords::Convert(double amount, int style) {
    const auto d = CDecimal::FromDouble(amount);
    return d ? Convert(d->ToString(), style) : QString();
}
