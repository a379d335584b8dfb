#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

// Conversions of a field value (as the engine hands it out) to the kinds the callers read.
// FIELDTYPE is the column's declared type where the value alone is ambiguous (PostgreSQL NUMERIC comes as
// text).
class CFieldConvert {
public:
    static QString ToText(const QVariant& value, int fieldType = QMetaType::UnknownType);
    static int ToInt(const QVariant& value);
    static unsigned int ToUInt(const QVariant& value);
    static double ToDouble(const QVariant& value);
    // Invalid for NULL and for anything that is not a date (the "null" status).
    static QDateTime ToDateTime(const QVariant& value);
    static bool ToBool(const QVariant& value);
    // The value to bind for a parameter: dates as text, so both engines store and compare the same form.
    static QVariant ToBindable(const QVariant& value);
    // True when ToBindable would hand VALUE back unchanged.
    static bool BindsAsIs(const QVariant& value);
    // "yyyy-MM-dd HH:mm:ss"; empty for an invalid value.
    static QString DateTimeText(const QDateTime& value);
    // The leading number of a text ("12abc" gives 12, "" gives 0).
    static double LeadingNumber(const QString& text);
};
