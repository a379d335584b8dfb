/*
 * Rounds and compares amounts held as doubles. Diff, Below and AtMost round both the difference
 * and the tolerance to 8 decimals before comparing. ToFen and FromText work on decimal text, so
 * rounding and unit shifts act on digits rather than on binary fractions.
 */
#include "journal/JournalAmount.h"

#include "billform/Decimal.h"

#include <cmath>

double CJournalAmount::Round8(double value) {
    // 1e8 * |value| stays far below 2^53 for any amount of money, so the scaled rounding is exact enough.
    const double scaled = std::round(value * 1e8);
    // Comparing with 0 also catches -0.0, for example from rounding -1e-10 * 1e8, and returns a
    // plain 0.0.
    return scaled == 0 ? 0.0 : scaled / 1e8;
}

double CJournalAmount::Diff(double a, double b) {
    return Round8(a - b);
}

bool CJournalAmount::Below(double a, double b, double tolerance) {
    return std::fabs(Diff(a, b)) < Round8(tolerance);
}

bool CJournalAmount::AtMost(double a, double b, double tolerance) {
    return std::fabs(Diff(a, b)) <= Round8(tolerance);
}

double CJournalAmount::ToFen(double value) {
    const auto d = CDecimal::FromDouble(value);
    // A value CDecimal cannot represent is returned unrounded.
    if (!d)
        return value;
    return d->Rounded(2, CDecimal::HalfUp).ToString().toDouble();
}

std::optional<double> CJournalAmount::FromText(const QString& text, int shift) {
    QString t = text.trimmed();
    t.remove(',');
    if (t.isEmpty())
        return 0.0;
    const std::optional<CDecimal> d = CDecimal::Parse(t);
    if (!d)
        return std::nullopt;
    // Worked example: "0.07" with shift 4 gives digits "007" and point 1+4=5. Zeros are appended
    // to make "00700", the text becomes "00700.", and it reads as 700.
    QString digits = d->IntDigits() + d->FracDigits();
    int point = int(d->IntDigits().size()) + shift;
    // Worked example: "5" with shift -2 gives point -1. Two zeros are prepended to make "005" with
    // point 1, which gives "0.05".
    while (point <= 0) {
        digits.prepend('0');
        ++point;
    }
    while (digits.size() < point)
        digits.append('0');
    const QString moved =
        (d->Negative() ? QStringLiteral("-") : QString()) + digits.left(point) + '.' + digits.mid(point);
    return moved.toDouble();
}
