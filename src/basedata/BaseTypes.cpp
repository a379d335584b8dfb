/*
 * Helpers for the archive's field and value structures. A field whose name is all decimal digits
 * is a user column, stored in a column named Field plus that number. The factory functions build
 * values with their kind, data type and key flag. Problem checks that a value's text reads as its
 * data type.
 */
#include "basedata/BaseTypes.h"

#include <QDateTime>

namespace {
// ASCII digits only; empty text is not a number, so it is never mapped to a Field column.
bool isDecimalNumber(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// "12" maps to Field12; "PersonName" stays unchanged.
QString columnOf(const QString& fieldName) {
    return isDecimalNumber(fieldName) ? QStringLiteral("Field") + fieldName : fieldName;
}
} // namespace

bool BaseFieldStruct::IsUserColumn() const {
    return isDecimalNumber(fieldName);
}

QString BaseFieldStruct::ColumnName() const {
    return columnOf(fieldName);
}

BaseValueStruct BaseValueStruct::Text(const QString& field, const QString& value, bool key) {
    BaseValueStruct v;
    v.kind = 0;
    v.fieldName = field;
    v.value = value;
    v.dataType = BaseDataType::Text;
    v.isKey = key ? 1 : 0;
    return v;
}

BaseValueStruct BaseValueStruct::Int(const QString& field, int value, bool key) {
    BaseValueStruct v;
    v.kind = 1;
    v.fieldName = field;
    v.value = QString::number(value);
    v.dataType = BaseDataType::Integer;
    v.isKey = key ? 1 : 0;
    return v;
}

BaseValueStruct BaseValueStruct::Double(const QString& field, double value, bool key) {
    BaseValueStruct v;
    v.kind = 3;
    v.fieldName = field;
    // Fifteen significant digits keep the text close to the stored double, e.g. 0.1 prints as 0.1.
    v.value = QString::number(value, 'g', 15);
    v.dataType = BaseDataType::Double;
    v.isKey = key ? 1 : 0;
    return v;
}

BaseValueStruct BaseValueStruct::FromField(const BaseFieldStruct& field, const QString& value) {
    BaseValueStruct v;
    v.kind = field.fieldType;
    v.fieldName = field.fieldName;
    v.value = value;
    v.dataType = field.fieldDataType;
    v.isKey = field.isKey ? 1 : 0;
    return v;
}

QString BaseValueStruct::ColumnName() const {
    return columnOf(fieldName);
}

// Blank values are always accepted. Only Integer, Double and DateTime are checked, and a date-time
// may be either a full timestamp or a plain year-month-day; an impossible day such as February 30
// fails.
QString BaseValueStruct::Problem() const {
    const QString t = value.trimmed();
    if (t.isEmpty())
        return QString();
    bool ok = true;
    switch (dataType) {
    case BaseDataType::Integer:
        t.toInt(&ok);
        return ok ? QString() : QStringLiteral("“%1”不是整数。").arg(t);
    case BaseDataType::Double:
        t.toDouble(&ok);
        return ok ? QString() : QStringLiteral("“%1”不是数字。").arg(t);
    case BaseDataType::DateTime:
        ok = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid() ||
             QDate::fromString(t, QStringLiteral("yyyy-MM-dd")).isValid();
        return ok ? QString() : QStringLiteral("“%1”不是日期（年-月-日）。").arg(t);
    default:
        return QString();
    }
}

// Doubles use the same 15-digit text as BaseValueStruct::Double; a null value gives an empty
// string.
QString BaseItemStruct::Text(const QString& column) const {
    const QVariant v = Value(column);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}
