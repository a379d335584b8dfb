/*
 * Turns a QDate into the year, month and day strings of sixteen date formats and joins them with
 * 年月日 labels, hyphens or slashes. Parse reads typed or stored date text back into a QDate. Every
 * format is built from a few helpers over two digit sets, capital and lower-case numerals, that
 * read a number either digit by digit or in tens. Normalise chains Parse with the fixed yyyy-MM-dd
 * form.
 */
#include "DateText.h"

#include <QRegularExpression>
#include <QTime>

namespace {

const QString kUpper = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString kLower = QStringLiteral("○一二三四五六七八九");

// Every digit written with the given digit set ("2004" → "贰零零肆").
QString DigitWise(int value, int width, const QString& set) {
    // The value is zero-padded to width first, so 7 at width 2 gives 零柒 in capitals. Each
    // character then indexes the set by its digit value.
    const QString d = QString::number(value).rightJustified(width, '0');
    QString out;
    for (QChar c : d)
        out += set[c.digitValue()];
    return out;
}

// Capital tens reading without a trailing zero: 10 → 壹拾, 25 → 贰拾伍, 7 → 柒.
QString UpperTens(int v) {
    // Expects 0 to 99: v / 10 indexes the ten-character set directly.
    if (v < 10)
        return QString(kUpper[v]);
    return QString(kUpper[v / 10]) + "拾" + (v % 10 ? QString(kUpper[v % 10]) : QString());
}

// Lower-case tens reading with ○ for a zero unit: 10 → 一十○, 25 → 二十五.
QString LowerTens(int v) {
    if (v < 10)
        return QString(kLower[v]);
    return QString(kLower[v / 10]) + "十" + QString(kLower[v % 10]);
}

// Everyday lower-case reading: 10 → 十, 25 → 二十五, 20 → 二十.
QString LowerSpoken(int v) {
    if (v < 10)
        return QString(kLower[v]);
    // A leading 一 is dropped for the teens, so 15 reads 十五 while 35 reads 三十五.
    return (v / 10 > 1 ? QString(kLower[v / 10]) : QString()) + "十" +
           (v % 10 ? QString(kLower[v % 10]) : QString());
}

QString Padded(int v, int w) {
    return QString::number(v).rightJustified(w, '0');
}

} // namespace

// m = 2 gives 零贰, m = 10 gives 零壹拾, and m = 11 stays 壹拾壹.
QString CDateText::ChequeMonth(int m) {
    const QString t = UpperTens(m);
    return m == 1 || m == 2 || m == 10 ? "零" + t : t;
}

// d = 5 gives 零伍, d = 20 gives 零贰拾, and d = 15 stays 壹拾伍.
QString CDateText::ChequeDay(int d) {
    const QString t = UpperTens(d);
    return d < 10 || d % 10 == 0 ? "零" + t : t;
}

// Returns an empty list for an invalid date or an unknown format, and Text turns that into an
// empty string. Paired cases (0/12, 1/13, 2/11, 4/10, 8/9) give identical components; the higher
// code lies in the inline-label range, so only the joining differs.
QStringList CDateText::Components(const QDate& date, int format) {
    if (!date.isValid())
        return {};
    const int y = date.year(), m = date.month(), d = date.day();
    const QString upperYear = DigitWise(y, 4, kUpper);
    const QString lowerYear = DigitWise(y, 4, kLower);
    switch (format) {
    case 0:
    case 12:
        return {upperYear, ChequeMonth(m), ChequeDay(d)};
    case 1:
    case 13:
        return {upperYear, UpperTens(m), UpperTens(d)};
    case 2:
    case 11:
        return {Padded(y, 4), Padded(m, 2), Padded(d, 2)};
    case 3:
        return {QString::number(y), QString::number(m), QString::number(d)};
    case 4:
    case 10:
        // Months and days below ten are written digit by digit with a zero digit in front (3 gives
        // ○三), and larger ones as tens (12 gives 一十二).
        return {lowerYear, m < 10 ? DigitWise(m, 2, kLower) : LowerTens(m),
                d < 10 ? DigitWise(d, 2, kLower) : LowerTens(d)};
    case 5:
        return {lowerYear, LowerTens(m), LowerTens(d)};
    case 6:
        // Two-digit year: 2004 gives 04, and 2000 gives 00.
        return {Padded(y % 100, 2), Padded(m, 2), Padded(d, 2)};
    case 7:
        return {Padded(y % 100, 2), QString::number(m), QString::number(d)};
    case 8:
    case 9:
        return {upperYear, m < 10 ? DigitWise(m, 2, kUpper) : UpperTens(m),
                d < 10 ? DigitWise(d, 2, kUpper) : UpperTens(d)};
    case 14:
        return {lowerYear, LowerSpoken(m), LowerSpoken(d)};
    case 15:
        return {QString::number(y), ChequeMonth(m), ChequeDay(d)};
    default:
        return {};
    }
}

bool CDateText::HasInlineLabels(int format) {
    return format >= 9 && format <= 15;
}

QString CDateText::Text(const QDate& date, int format, int labelFormat) {
    const QStringList c = Components(date, format);
    if (c.size() != 3)
        return {};
    // Inline-label formats ignore labelFormat. Any labelFormat other than Labels or Slash joins
    // with a hyphen.
    if (HasInlineLabels(format) || labelFormat == Labels)
        return c[0] + "年" + c[1] + "月" + c[2] + "日";
    const QString sep = labelFormat == Slash ? QStringLiteral("/") : QStringLiteral("-");
    return c.join(sep);
}

QDate CDateText::Parse(const QString& text) {
    // Stored records and databases hand dates over with a time of day ("2026-10-20 00:00:00",
    // "2026-10-20T08:30"); the part keeps the day, but only when the time itself is a real one.
    static const QRegularExpression separated(
        QStringLiteral("^\\s*(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?"
                       "(?:(?:\\s+|T)(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d{1,9})?)?)?\\s*$"));
    static const QRegularExpression compact(QStringLiteral("^\\s*(\\d{4})(\\d{2})(\\d{2})\\s*$"));
    // The separated form is tried first, then eight digits without separators. Surrounding blanks
    // are allowed in both forms.
    QRegularExpressionMatch m = separated.match(text);
    if (!m.hasMatch())
        m = compact.match(text);
    if (!m.hasMatch())
        return {};
    // Only the separated form has time groups, and an absent seconds group reads as 0. A time such
    // as 24:00 or 08:75 rejects the whole text instead of being dropped.
    if (m.lastCapturedIndex() >= 5 && !m.captured(4).isEmpty()) {
        const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!t.isValid())
            return {};
    }
    // QDate refuses impossible days, so 2004-02-30 yields an invalid date, and Normalise then
    // returns empty.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString CDateText::Normalise(const QString& text) {
    const QDate d = Parse(text);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}
