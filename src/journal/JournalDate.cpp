/*
 * Turns the date texts found in imported files into a QDate, trying the separated form first, then
 * eight digits, then a spreadsheet serial.
 */
#include "journal/JournalDate.h"

#include <QRegularExpression>

QDate CJournalDate::FromText(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression ymd(
        QStringLiteral("^(\\d{4})[-/.年](\\d{1,2})[-/.月](\\d{1,2})日?(\\s.*)?$"));
    const QRegularExpressionMatch m = ymd.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The toInt test rejects eight characters that are not all digits; fromString gives an invalid
    // date for an impossible value such as 20261332.
    if (t.size() == 8 && t.toInt() > 0)
        return QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    // A spreadsheet cell formatted as a date arrives as its day number (1900 date system).
    bool ok = false;
    const int serial = t.toInt(&ok);
    // Only serials strictly between 20000 and 80000 are read as days, so short plain numbers stay
    // invalid instead of becoming early dates.
    if (ok && serial > 20000 && serial < 80000)
        return QDate(1899, 12, 30).addDays(serial);
    return {};
}
