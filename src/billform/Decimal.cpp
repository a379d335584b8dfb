/*
 * Holds a signed decimal as strings of integer and fraction digits and works on those digits
 * exactly. It parses text or a double, rounds in five modes, shifts the point, and trims or pads
 * the fraction. Parse, Shifted and any Rounded that cuts digits end in Normalise, which strips
 * leading zeros from the integer digits and leaves "0" when none remain. The fraction keeps its
 * trailing zeros until WithoutTrailingZeros or Padded changes them.
 */
#include "Decimal.h"

#include <QRegularExpression>
#include <cmath>

std::optional<CDecimal> CDecimal::Parse(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    CDecimal d;
    // The sign is kept apart from the digits. "-0" parses, but Negative() reports false for it
    // because it is zero.
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        d.m_negative = t[i++] == '-';
    QString intPart, fracPart;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // A second point, a letter, a sign after the start or an inner blank rejects the whole
        // text.
        if (c == '.' && !point)
            point = true;
        else if (c >= '0' && c <= '9')
            (point ? fracPart : intPart).append(c);
        else
            return std::nullopt;
    }
    // At least one digit is needed on either side of the point: ".5" and "5." parse, but "." and
    // "-" do not.
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    d.m_int = intPart;
    d.m_frac = fracPart;
    d.Normalise();
    return d;
}

// The number of decimals requested shrinks with the magnitude. For 1234.5, int(log10(1235.5)) is
// 3, so 12 decimals are formatted; trailing zeros are then dropped, giving 1234.5. For a finite
// double, 'f' formatting yields only a sign, digits and a point, which Parse accepts.
std::optional<CDecimal> CDecimal::FromDouble(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // 15 significant digits is what a double holds reliably; drop the noise below.
    return Parse(QString::number(value, 'f', std::max(0, 15 - int(std::log10(std::fabs(value) + 1)))))
        .value()
        .WithoutTrailingZeros();
}

void CDecimal::Normalise() {
    int lead = 0;
    // The loop stops one short of the end, so an all-zero integer keeps a single 0.
    while (lead < m_int.size() - 1 && m_int[lead] == '0')
        ++lead;
    m_int = m_int.mid(lead);
    if (m_int.isEmpty())
        m_int = QStringLiteral("0");
}

bool CDecimal::IsZero() const {
    if (m_int != QLatin1String("0"))
        return false;
    for (QChar c : m_frac)
        if (c != '0')
            return false;
    return true;
}

// Works on the magnitude and leaves the sign as it is, so an increment moves away from zero in
// every mode. Past the early return, dropped holds at least one digit.
CDecimal CDecimal::Rounded(int places, Rounding mode) const {
    if (mode == NoRounding || m_frac.size() <= places)
        return *this;
    CDecimal r = *this;
    const QString dropped = m_frac.mid(places);
    r.m_frac = m_frac.left(places);
    bool anyDropped = false;
    for (QChar c : dropped)
        anyDropped = anyDropped || c != '0';
    bool increment = false;
    switch (mode) {
    case Up:
        increment = anyDropped;
        break;
    case Down:
        break;
    case HalfUp:
        increment = dropped[0] >= '5';
        break;
    // Ties go to the even neighbour, judged by the last kept digit; when places is 0 that is the
    // integer's last digit. So 2.5 gives 2, 3.5 gives 4 and 2.51 gives 3.
    case HalfEven: {
        const bool above =
            dropped[0] > '5' || (dropped[0] == '5' && dropped.mid(1).contains(QRegularExpression("[1-9]")));
        const bool tie = dropped[0] == '5' && !above;
        const QChar last = places > 0 ? r.m_frac.back() : r.m_int.back();
        increment = above || (tie && (last.digitValue() % 2 == 1));
        break;
    }
    case NoRounding:
        break;
    }
    // Adds one at the last kept place by carrying through trailing 9s, and an all-9 run gains a
    // leading 1. Example: 9.996 HalfUp to 2 places keeps 9.99; the digits 999 become 1000, split
    // as 10 and 00.
    if (increment) {
        QString digits = r.m_int + r.m_frac;
        int i = digits.size() - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i < 0)
            digits.prepend('1');
        else
            digits[i] = QChar(digits[i].unicode() + 1);
        r.m_int = digits.left(digits.size() - places);
        r.m_frac = digits.right(places);
    }
    r.Normalise();
    return r;
}

// Example: 1.5 shifted by 2 pads the fraction to "50" and moves both digits over, giving 150 with
// an empty fraction.
CDecimal CDecimal::Shifted(int n) const {
    CDecimal r = *this;
    QString frac = m_frac;
    while (frac.size() < n)
        frac.append('0');
    r.m_int = m_int + frac.left(n);
    r.m_frac = frac.mid(n);
    r.Normalise();
    return r;
}

CDecimal CDecimal::WithoutTrailingZeros() const {
    CDecimal r = *this;
    while (!r.m_frac.isEmpty() && r.m_frac.back() == '0')
        r.m_frac.chop(1);
    return r;
}

// Only appends zeros. A longer fraction is left as it is, so call Rounded first to cap the places.
CDecimal CDecimal::Padded(int places) const {
    CDecimal r = *this;
    while (r.m_frac.size() < places)
        r.m_frac.append('0');
    return r;
}

// Negative() is consulted here, so a negative zero prints as "0" without a sign.
QString CDecimal::ToString() const {
    QString s = Negative() ? QStringLiteral("-") : QString();
    s += m_int;
    if (!m_frac.isEmpty())
        s += '.' + m_frac;
    return s;
}
