/*
 * Converts between QVariant values from the engines and the forms the program uses: text for
 * display, numbers, dates and flags when reading, and bindable values when writing. Readers accept
 * loose storage (numbers in text, dates as text, flags as integers) and fall back to zero, false
 * or an invalid date instead of failing. DateTimeText is the date layout shared by ToText and
 * ToBindable.
 */
#include "db/FieldConvert.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

bool isIntegerType(int id) {
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isNumericType(int id) {
    return isIntegerType(id) || id == QMetaType::Double || id == QMetaType::Float || id == QMetaType::Bool;
}

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// NaN gives 0; rounding uses nearbyint (halves to even in the default mode: 2.5 gives 2, 3.5 gives
// 4). Values at or beyond ±9.2e18 are pinned to the qint64 limits, which lie just outside that
// bound, so the cast never overflows.
qint64 clampToInt64(double v) {
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    if (r >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}

} // namespace

// Written by hand: QDateTime::toString parses its format on every call, and even a formatted print shows in
// bulk writes.
QString CFieldConvert::DateTimeText(const QDateTime& value) {
    // Years 0 to 9999 are built directly as 19 UTF-16 characters; year / 100 and year % 100 give
    // two digits each, so a year below 1000 gets leading zeros. Other years go through snprintf,
    // and milliseconds are dropped in both cases.
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    const int year = d.year();
    if (year < 0 || year > 9999) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, d.month(), d.day(),
                      t.hour(), t.minute(), t.second());
        return QString::fromLatin1(buffer);
    }
    char16_t text[19];
    auto two = [&text](int at, int v) {
        text[at] = char16_t(u'0' + v / 10);
        text[at + 1] = char16_t(u'0' + v % 10);
    };
    two(0, year / 100);
    two(2, year % 100);
    text[4] = u'-';
    two(5, d.month());
    text[7] = u'-';
    two(8, d.day());
    text[10] = u' ';
    two(11, t.hour());
    text[13] = u':';
    two(14, t.minute());
    text[16] = u':';
    two(17, t.second());
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

double CFieldConvert::LeadingNumber(const QString& text) {
    // Takes the number at the start of the text: "  42abc" gives 42, "1e" gives 1 because an
    // exponent needs digits, and text with no leading number gives 0.
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

QString CFieldConvert::ToText(const QVariant& value, int fieldType) {
    const int id = value.metaType().id();
    if (id == QMetaType::QString && fieldType != QMetaType::Double)
        return value.toString(); // the common case first: a null text converts to ""
    if (!value.isValid() || value.isNull())
        return QString();
    if (id == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (isIntegerType(id))
        return QString::number(value.toLongLong());
    // Fixed decimals, 4 for float and 8 for double, so 1.5 prints as "1.50000000".
    if (id == QMetaType::Float)
        return QString::asprintf("%.4f", static_cast<double>(value.toFloat()));
    if (id == QMetaType::Double)
        return QString::asprintf("%.8f", value.toDouble());
    if (id == QMetaType::QDateTime)
        return DateTimeText(value.toDateTime());
    // A date prints as its midnight and a time on the fixed day shown, both in the same
    // 19-character layout.
    if (id == QMetaType::QDate)
        return value.toDate().startOfDay().toString(kDateFormat);
    if (id == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), value.toTime()).toString(kDateFormat);
    if (id == QMetaType::QString) {
        // Text in a Double field is reformatted as a number; text that does not parse prints as
        // "0.00000000".
        if (fieldType == QMetaType::Double)
            return QString::asprintf("%.8f", value.toString().toDouble());
        return value.toString();
    }
    if (id == QMetaType::QByteArray)
        return QStringLiteral("[BLOB]");
    return QStringLiteral("UN_KNOW");
}

int CFieldConvert::ToInt(const QVariant& value) {
    const qint64 v = clampToInt64(ToDouble(value));
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(v);
}

unsigned int CFieldConvert::ToUInt(const QVariant& value) {
    // Negative values also give 0, so -1 gives 0.
    const qint64 v = clampToInt64(ToDouble(value));
    if (v < 0 || v > std::numeric_limits<unsigned int>::max())
        return 0;
    return static_cast<unsigned int>(v);
}

double CFieldConvert::ToDouble(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return 0.0;
    const int id = value.metaType().id();
    if (id == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    // Integers pass through toLongLong; text is read with LeadingNumber, and any other type gives
    // 0.
    if (isIntegerType(id))
        return static_cast<double>(value.toLongLong());
    if (isNumericType(id))
        return value.toDouble();
    if (id == QMetaType::QString)
        return LeadingNumber(value.toString());
    return 0.0;
}

QDateTime CFieldConvert::ToDateTime(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QDateTime();
    const int id = value.metaType().id();
    if (id == QMetaType::QDateTime)
        return value.toDateTime();
    if (id == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (id == QMetaType::QString) {
        // The embedded engine keeps dates as text.
        const QString text = value.toString().trimmed();
        // Tried in order: the program's own layout, ISO 8601, then a bare date taken as midnight;
        // text matching none gives an invalid QDateTime.
        QDateTime dt = QDateTime::fromString(text, kDateFormat);
        if (!dt.isValid())
            dt = QDateTime::fromString(text, Qt::ISODate);
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
            if (d.isValid())
                dt = d.startOfDay();
        }
        return dt;
    }
    return QDateTime();
}

bool CFieldConvert::ToBool(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return false;
    const int id = value.metaType().id();
    // The embedded engine has no boolean type: flags are integers there, so any non-zero number is true.
    if (isNumericType(id))
        return value.toDouble() != 0.0;
    // Any other type gives false, text included, even "1".
    return false;
}

// True exactly for the types ToBindable returns unchanged, so callers can bind such a value
// without converting it.
bool CFieldConvert::BindsAsIs(const QVariant& value) {
    const int id = value.typeId();
    return id != QMetaType::Bool && id != QMetaType::QDateTime && id != QMetaType::QDate;
}

QVariant CFieldConvert::ToBindable(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // Flags are integer columns on both engines.
        return QVariant(value.toBool() ? 1 : 0);
    case QMetaType::QDateTime:
        // An invalid date binds as a null QString variant, so the column receives no text.
        return value.toDateTime().isValid() ? QVariant(DateTimeText(value.toDateTime()))
                                            : QVariant(QMetaType(QMetaType::QString));
    case QMetaType::QDate:
        return value.toDate().isValid() ? QVariant(value.toDate().toString(QStringLiteral("yyyy-MM-dd")))
                                        : QVariant(QMetaType(QMetaType::QString));
    default:
        return value;
    }
}
