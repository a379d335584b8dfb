/*
 * Computes a filter's half-open date bounds for its time scope and finds a result column either by
 * header field or by part and sub-table name.
 */
#include "print/PrintQueryTypes.h"

// Bounds are half-open: a Month scope whose from falls on the 17th gives the 1st of that month and
// the 1st of the next. A Range gives the day after to, so the last day is included.
QPair<QDate, QDate> PrintQueryFilterStruct::Bounds() const {
    switch (scope) {
    case PrintTimeScope::Year: {
        const QDate first(from.year(), 1, 1);
        return {first, first.addYears(1)};
    }
    case PrintTimeScope::Month: {
        const QDate first(from.year(), from.month(), 1);
        return {first, first.addMonths(1)};
    }
    case PrintTimeScope::Day:
        return {from, from.addDays(1)};
    case PrintTimeScope::Range:
        return {from, to.addDays(1)};
    case PrintTimeScope::None:
        break;
    }
    return {};
}

int PrintQueryResultStruct::Column(const QString& fieldOrPart, const QString& subTableName) const {
    for (int i = 0; i < columns.size(); ++i) {
        const PrintQueryColumnStruct& c = columns[i];
        // Parts match by exact name and sub-table. Header fields match case-insensitively, and
        // only when no sub-table is asked for. The first match wins, and -1 means none matched.
        if (c.IsPart() ? (c.partName == fieldOrPart && c.subTableName == subTableName)
                       : (subTableName.isEmpty() && c.field.compare(fieldOrPart, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}
