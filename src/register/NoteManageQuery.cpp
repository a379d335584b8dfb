/*
 * Builds a parameterized SELECT on CN_NoteManageList for one register account from the user's
 * columns and filter. Every field name is checked against the register's built-in part properties
 * before it is pasted into the SQL text, while all values are bound as parameters. Build adds
 * WHERE clauses and parameters in step, so the parameter list matches the placeholders in order.
 * Row mode selects ID plus the columns and orders by the sorted columns, then ID. Total mode sums
 * the amount columns, or counts rows when there are none, and adds no ORDER BY.
 */
#include "register/NoteManageQuery.h"

#include "db/SqlDialect.h"
#include "note/NotePartProInfo.h"

#include <QDateTime>
#include <algorithm>

namespace {
// Midnight at the start of D, the form used for both ends of a date range.
QString dayStart(const QDate& d) {
    return CSqlDialect::DateTimeText(QDateTime(d, QTime(0, 0)));
}
} // namespace

QStringList CNoteManageQuery::Fields() {
    QStringList out;
    for (const auto& p : CNotePartProInfo::BuiltIns(CNotePartProInfo::Register))
        out << p.fldName;
    return out;
}

int CNoteManageQuery::DataType(const QString& field) {
    // The match ignores case, but Build writes the field into the SQL exactly as the caller
    // spelled it.
    for (const auto& p : CNotePartProInfo::BuiltIns(CNotePartProInfo::Register)) {
        if (p.fldName.compare(field, Qt::CaseInsensitive) == 0)
            return p.dataType;
    }
    return -1;
}

QString CNoteManageQuery::EscapeLike(const QString& text) {
    QString out;
    // Each wildcard and backslash gets one backslash in front: "5%_a" becomes "5\%\_a", and "\"
    // becomes "\\".
    for (QChar c : text) {
        if (c == '\\' || c == '%' || c == '_')
            out += '\\';
        out += c;
    }
    return out;
}

bool CNoteManageQuery::Build(int acctId, const QList<NoteManageColumnStruct>& columns,
                             const NoteManageFilterStruct& filter, bool total, QString& sql,
                             QVariantList& params, QString& error) {
    // PARAMS is cleared on every call; ERROR is written only on a refusal and SQL only on success.
    params.clear();
    const auto known = [&](const QString& field) {
        if (DataType(field) >= 0)
            return true;
        error = QStringLiteral("没有列“%1”。").arg(field);
        return false;
    };
    // A filter with no states is refused before any field is checked.
    if (filter.states.isEmpty()) {
        error = QStringLiteral("请至少选择一个票据状态。");
        return false;
    }
    QStringList select;
    for (const NoteManageColumnStruct& c : columns) {
        if (!known(c.field))
            return false;
        // In total mode only amount columns (type 4) are selected, each summed under its own name;
        // other columns are still validated but contribute nothing.
        if (!total)
            select << c.field;
        else if (DataType(c.field) == 4)
            select << QStringLiteral("SUM(%1) AS %1").arg(c.field);
    }
    if (!total)
        select.prepend(QStringLiteral("ID"));
    if (select.isEmpty())
        select << QStringLiteral("COUNT(*) AS Rows");

    // The account placeholder comes first, so ACCTID is the first parameter.
    QStringList where{QStringLiteral("ManageAcctID=?")};
    params << acctId;
    for (const auto& t : filter.texts) {
        if (!known(t.field))
            return false;
        if (t.op == NoteManageFilterStruct::Equal) {
            where << t.field + "=?";
            params << t.from;
        } else if (t.op == NoteManageFilterStruct::Contains) {
            where << QStringLiteral("LOWER(%1) LIKE LOWER(?) ESCAPE '\\'").arg(t.field);
            params << "%" + EscapeLike(t.from) + "%";
        } else {
            // A Between filter with both ends empty adds no condition.
            if (!t.from.isEmpty()) {
                where << t.field + ">=?";
                params << t.from;
            }
            if (!t.to.isEmpty()) {
                where << t.field + "<=?";
                params << t.to;
            }
        }
    }
    for (const auto& d : filter.dates) {
        if (!known(d.field))
            return false;
        // A range from the 3rd to the 5th becomes ">= 3rd 00:00" and "< 6th 00:00", so times
        // during the 5th are included.
        if (d.from.isValid()) {
            where << d.field + ">=?";
            params << dayStart(d.from);
        }
        if (d.to.isValid()) {
            where << d.field + "<?";
            params << dayStart(d.to.addDays(1));
        }
    }
    for (const auto& a : filter.amounts) {
        if (!known(a.field))
            return false;
        // These test presence rather than value, so a bound of 0.0 still applies.
        if (a.min) {
            where << a.field + ">=?";
            params << *a.min;
        }
        if (a.max) {
            where << a.field + "<=?";
            params << *a.max;
        }
    }
    for (const auto& f : filter.flags) {
        if (!known(f.field))
            return false;
        where << f.field + "=?";
        params << f.value;
    }
    QStringList marks;
    // States {2, 5}, for example, become "StateID IN (?,?)" with 2 and 5 appended to PARAMS.
    for (int s : filter.states) {
        marks << QStringLiteral("?");
        params << s;
    }
    where << QStringLiteral("StateID IN (%1)").arg(marks.join(','));
    // An empty template list adds no condition; MARKS is cleared so that it can be reused for
    // these placeholders.
    if (!filter.noteIds.isEmpty()) {
        marks.clear();
        for (const QString& n : filter.noteIds) {
            marks << QStringLiteral("?");
            params << n;
        }
        where << QStringLiteral("NoteID IN (%1)").arg(marks.join(','));
    }
    sql = QStringLiteral("SELECT %1 FROM CN_NoteManageList WHERE %2")
              .arg(select.join(','), where.join(" AND "));
    if (total)
        return true;
    QList<NoteManageColumnStruct> sorted;
    for (const auto& c : columns) {
        // Columns with a sortType other than 1 or 2 are not sorted on. The stable sort keeps
        // column order among columns with equal priority.
        if (c.sortType == 1 || c.sortType == 2)
            sorted << c;
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.sort < b.sort; });
    QStringList order;
    // NULLs are placed alike on both engines.
    for (const auto& c : sorted)
        order << c.field + (c.sortType == 1 ? " ASC NULLS FIRST" : " DESC NULLS LAST");
    // ID is the last key, so rows that tie on every chosen key still come back in a fixed order.
    order << QStringLiteral("ID ASC");
    sql += " ORDER BY " + order.join(',');
    return true;
}
