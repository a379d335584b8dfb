#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// The time scope of a query, on the records' PrintDate.
enum class PrintTimeScope { None, Year, Month, Day, Range };

// Operators of a part condition: text parts use the first four, numbers and dates the last three.
enum class PrintConditionOp { Equal, NotEqual, Contains, NotContains, From, To, Between };

// A condition on one part, or on one column of a sub-table (SUBTABLENAME set: PARTNAME is then the column).
struct PrintConditionStruct {
    QString partName;
    QString subTableName;
    PrintConditionOp op = PrintConditionOp::Equal;
    QString value1;
    QString value2;
    bool operator==(const PrintConditionStruct&) const = default;
};

// Which print jobs a job list shows, by their source type.
enum class PrintJobScope { All, Batch, Pending, Printed, OwnSubmissions };

// What a query chooses and how it orders the rows.
struct PrintQueryFilterStruct {
    PrintTimeScope scope = PrintTimeScope::None;
    QDate from; // the year's, month's or day's first day, or the range's first day
    QDate to;   // the range's last day
    QList<int> userIds;
    QStringList hosts;
    bool includeVoided = false;
    QList<PrintConditionStruct> conditions;
    // A built-in field (NoteName, UserName, HostName, PrintTime) or a part; a sub-table column as
    // "sub-table/column". Empty: by record and row.
    QString sortKey;
    bool sortDescending = false;
    PrintJobScope jobScope = PrintJobScope::All;
    int jobUserId = 0; // OwnSubmissions: the submitting user
    bool operator==(const PrintQueryFilterStruct&) const = default;

    // The first day in scope and the day after the last; invalid dates when there is no time scope.
    QPair<QDate, QDate> Bounds() const;
};

// A part of the note as the query shows it: a main part, or one column of a sub-table (which gathers the
// parts of that column, one per sub-table row).
struct PrintQueryPartStruct {
    QString partName;     // main part; for a sub-table column its column name
    QString subTableName; // empty for a main part
    int dataType = 0;     // 0 text, 1 number code, 2 date, 3 digits, 4 amount
    bool isSum = false;
    bool operator==(const PrintQueryPartStruct&) const = default;
};

// One column of the result.
struct PrintQueryColumnStruct {
    QString field;    // the header field (ID, NoteName, …, RowIndex) or the generated column name (c1, …)
    QString partName; // the part or sub-table column; empty for a header field
    QString subTableName;
    int dataType = 0;
    bool isSum = false;
    bool IsPart() const { return !partName.isEmpty(); }
};

// Rows and sums, held in memory; the work tables are gone by the time this is handed out. Values: integers
// as qlonglong, numbers as double, dates as QDateTime, texts as QString, NULL as an invalid QVariant.
struct PrintQueryResultStruct {
    bool ok = false;
    QString error;
    QList<PrintQueryColumnStruct> columns;
    QList<QVariantList> rows;
    bool hasSums = false;
    QVariantList sums; // per column; invalid where the column is not summed or nothing was summed
    QList<QPair<QString, qint64>> stepMicroseconds;
    int Column(const QString& fieldOrPart, const QString& subTableName = QString()) const;
};
