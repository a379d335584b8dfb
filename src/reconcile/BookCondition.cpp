/*
 * Turns conditions built by the user into " AND" clauses for a WHERE. Each value is bound through
 * a placeholder and appended to the caller's parameter list in the same order as its "?".
 */
#include "reconcile/BookCondition.h"

#include "db/LikePattern.h"

namespace {

// A column outside the enum gives nullptr, and BookConditionSql then skips that condition.
const char* columnName(BookConditionStruct::Column c) {
    switch (c) {
    case BookConditionStruct::Summary:
        return "Summary";
    case BookConditionStruct::SettleID:
        return "SettleID";
    case BookConditionStruct::SettleTypeID:
        return "SettleTypeID";
    case BookConditionStruct::UnitID:
        return "UnitID";
    case BookConditionStruct::DeptID:
        return "DeptID";
    case BookConditionStruct::PersonID:
        return "PersonID";
    case BookConditionStruct::ProjectID:
        return "ProjectID";
    case BookConditionStruct::Debit:
        return "Debit";
    case BookConditionStruct::Credit:
        return "Credit";
    }
    return nullptr;
}

} // namespace

QString BookConditionSql(const QList<BookConditionStruct>& conditions, QVariantList& params,
                         const QString& prefix) {
    QString sql;
    for (const BookConditionStruct& c : conditions) {
        const char* name = columnName(c.column);
        if (!name)
            continue;
        const QString column = prefix + QLatin1String(name);
        switch (c.op) {
        case BookConditionStruct::Equal:
            sql += " AND " + column + "=?";
            params << c.value;
            break;
        case BookConditionStruct::NotEqual:
            sql += " AND " + column + "<>?";
            params << c.value;
            break;
        case BookConditionStruct::Contains:
            sql += " AND " + column + " LIKE ?" + LikeEscapeClause();
            params << LikeContains(c.value.toString());
            break;
        case BookConditionStruct::AtLeast:
            sql += " AND " + column + ">=?";
            params << c.value;
            break;
        case BookConditionStruct::AtMost:
            sql += " AND " + column + "<=?";
            params << c.value;
            break;
        }
    }
    return sql;
}
