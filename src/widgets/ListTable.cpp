/*
 * Turns raw cell values into shown text, and into numbers or date-times. ListTableStruct::Text
 * looks up the column's data type and format, then hands the value to ListCellText. ListCellText
 * parses it through ListCellNumber or ListCellDate before formatting it by type.
 */
#include "widgets/ListTable.h"

#include <QDateTime>
#include <QLocale>

QString ListTableStruct::Text(const QVariant& value, int column) const {
    const ListColumnStruct& c = columns[column];
    return ListCellText(value, c.dataType, c.format);
}

bool ListCellNumber(const QVariant& value, double& number) {
    if (!value.isValid() || value.isNull())
        return false;
    bool ok = false;
    number =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    return ok;
}

bool ListCellDate(const QVariant& value, QDateTime& dateTime) {
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        dateTime = value.toDateTime();
        break;
    case QMetaType::QDate:
        dateTime = value.toDate().startOfDay();
        break;
    default: {
        const QString text = value.toString().trimmed();
        // Only the first 19 characters are tried as a date-time, so trailing text such as
        // fractional seconds still parses; failing that, the first 10 characters are tried as a
        // bare date at the start of the day.
        dateTime = QDateTime::fromString(text.left(19), "yyyy-MM-dd HH:mm:ss");
        if (!dateTime.isValid())
            dateTime = QDate::fromString(text.left(10), "yyyy-MM-dd").startOfDay();
    }
    }
    return dateTime.isValid();
}

QString ListCellText(const QVariant& value, int dataType, const QString& format) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (dataType) {
    case ListAmount: {
        double n = 0;
        // A value that does not parse as a number is shown as its raw text, not left empty.
        if (!ListCellNumber(value, n))
            return value.toString();
        // The locale is built once; QLocale groups thousands by default, so 1234567.891 shows as
        // "1,234,567.89".
        static const QLocale locale(QLocale::Chinese, QLocale::China);
        return locale.toString(n, 'f', 2);
    }
    case ListDigits: {
        // Digits stored as text (account and note numbers run to 19 of them) are shown as written: through a
        // double they would lose their last digits and leading zeros.
        if (value.typeId() == QMetaType::QString)
            return value.toString().trimmed();
        double n = 0;
        if (!ListCellNumber(value, n))
            return value.toString();
        // Integer-typed values skip the double so that every digit is kept; any other number
        // prints with up to 15 significant digits, so 12.0 shows as "12".
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            return QString::number(value.toLongLong());
        return QString::number(n, 'g', 15);
    }
    case ListCode: {
        double n = 0;
        // The number is truncated toward zero, so 42.9 shows as "42"; a text that does not parse
        // is shown unchanged.
        return ListCellNumber(value, n) ? QString::number(qint64(n)) : value.toString();
    }
    case ListDate:
    case ListDateTime: {
        QDateTime d;
        if (!ListCellDate(value, d))
            return value.toString();
        if (!format.isEmpty())
            return d.toString(format);
        return dataType == ListDate ? d.toString("yyyy-MM-dd") : d.toString("yyyy年MM月dd日 HH:mm:ss");
    }
    default:
        return value.toString();
    }
}
