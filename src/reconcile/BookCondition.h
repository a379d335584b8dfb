#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// An extra condition on journal rows or statement lines, as the user builds it: a known column, an
// operator and a value that is always bound, never written into the statement.
struct BookConditionStruct {
    enum Column { Summary, SettleID, SettleTypeID, UnitID, DeptID, PersonID, ProjectID, Debit, Credit };
    enum Op { Equal, NotEqual, Contains, AtLeast, AtMost };
    Column column = Summary;
    Op op = Equal;
    QVariant value;
};

// " AND …" for CONDITIONS with their values appended to PARAMS; empty for none. COLUMN_PREFIX qualifies
// the columns ("b." in joins).
QString BookConditionSql(const QList<BookConditionStruct>& conditions, QVariantList& params,
                         const QString& columnPrefix = QString());
