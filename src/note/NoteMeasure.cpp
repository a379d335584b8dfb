/*
 * Parses signed decimal centimetre text into scaled integers without floating point, and formats
 * tenths of a millimetre back as centimetres with two decimals.
 */
#include "note/NoteMeasure.h"

#include <cstdlib>

namespace {
constexpr qint64 kMaxCentimetres = 1000000;
}

bool CNoteMeasure::Scaled(const QString& text, int factor, int* out, bool unitAllowed) {
    QString s = text.trimmed();
    if (unitAllowed && s.endsWith(QStringLiteral("厘米")))
        s = s.chopped(2).trimmed();
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    qint64 whole = 0, fraction = 0, scale = 1;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        digits = true;
        const int d = c.unicode() - '0';
        if (!point) {
            whole = whole * 10 + d;
            // Only the whole part is bounded, and it is checked digit by digit, so no run of
            // digits can overflow qint64; "1000000.9" still passes.
            if (whole > kMaxCentimetres)
                return false;
        } else if (scale < 1000000000) { // digits past the ninth decimal cannot change the result
            fraction = fraction * 10 + d;
            scale *= 10;
        }
    }
    // A lone sign, a lone point or an empty string has no digits and is rejected.
    if (!digits)
        return false;
    // "2.30" with factor 100 gives whole 2, fraction 30, scale 100, so 200 + 3000 / 100 = 230;
    // "0.005" gives 500 / 1000 = 0, truncated.
    const qint64 value = whole * factor + fraction * factor / scale;
    *out = int(negative ? -value : value);
    return true;
}

QString CNoteMeasure::Centimetres(int tenths) {
    // Two decimals are exact for 0.1 mm; formatted from the integer so no rounding can creep in.
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    const int v = std::abs(tenths);
    // -5 gives "-0.05"; the sign is taken apart because v / 100 is 0 here and would lose it.
    return sign + QStringLiteral("%1.%2").arg(v / 100).arg(v % 100, 2, 10, QLatin1Char('0'));
}
