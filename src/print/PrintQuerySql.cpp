/*
 * Builds the SQL plan of a record or job query. The plan holds the temporary work tables and the
 * statement that fills the main table with one pivoted row per chosen record. It also holds one
 * statement per sub-table filling its numbered rows, the statement joining them into one row per
 * record and sub-table row, the ordered row query and the sums query. Every table name carries the
 * run tag and every value is passed as a parameter in placeholder order. A bad condition or sort
 * key ends the build with plan.error set and the plan as far as it got.
 */
#include "print/PrintQuerySql.h"

#include "db/SqlDialect.h"

#include <QAtomicInt>
#include <QRegularExpression>

namespace {
struct HeaderField {
    const char* name;
    int dataType;
};
// The header columns every result starts with.
const HeaderField kHeader[] = {{"ID", 1},        {"NoteID", 0},     {"NoteName", 0}, {"PrintDate", 2},
                               {"PrintTime", 2}, {"HostName", 0},   {"UserName", 0}, {"UserID", 1},
                               {"IsCancel", 1},  {"SourceType", 1}, {"RowIndex", 1}};

// Captions of the built-in list columns, and the fields they show.
QString builtInFieldOf(const QString& key) {
    // Both header field names and their captions map to a field; an unknown key gives an empty
    // string.
    static const QMap<QString, QString> fields = {
        {"NoteName", "NoteName"},   {"UserName", "UserName"},  {"HostName", "HostName"},
        {"PrintTime", "PrintTime"}, {"票据名称", "NoteName"},  {"操作员", "UserName"},
        {"站点名称", "HostName"},   {"打印时间", "PrintTime"}, {"出票日期", "PrintTime"}};
    return fields.value(key);
}

QString marks(int n) {
    // Placeholders for an IN list: 3 gives "?,?,?", and 0 gives an empty string.
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(',');
}

bool isText(int dataType) {
    return dataType == 0;
}

QString dateText(const QDate& d) {
    // Date bounds are passed as text at midnight, the start of the given day.
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

bool parseDate(const QString& value, QDate& out) {
    // Only the first ten characters after trimming are read, so a trailing time is ignored.
    out = QDate::fromString(value.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return out.isValid();
}
} // namespace

QString CPrintQuerySql::BuiltInField(const QString& key) {
    return builtInFieldOf(key);
}

QString CPrintQuerySql::SortKey(const QString& field, bool descending) {
    // The trailing comma lets the caller append the record key and row index as tie-breakers;
    // descending puts NULLs last, ascending puts them first.
    return field + (descending ? QStringLiteral(" DESC NULLS LAST, ") : QStringLiteral(" ASC NULLS FIRST, "));
}

CPrintQuerySql::CPrintQuerySql(const CSqlDialect& dialect, PrintStoreKind kind)
    : m_dialect(dialect), m_kind(kind) {}

QString CPrintQuerySql::RunTag(const QString& hostName, const QDateTime& now) {
    // Shared by all runs in the process, so two runs from one host in the same second still get
    // different tags.
    static QAtomicInt counter;
    QString host;
    // Only lowercase ASCII letters, digits and underscores are kept so the tag fits in table
    // names; for host "WS-01" the tag begins "ws01_".
    for (const QChar ch : hostName.toLower()) {
        if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_')
            host += ch;
    }
    return host.left(20) + '_' + now.toString(QStringLiteral("yyyyMMddHHmmss")) + '_' +
           QString::number(counter.fetchAndAddRelaxed(1) + 1);
}

QString CPrintQuerySql::ColumnType(int dataType) const {
    switch (dataType) {
    case 1:
        return QStringLiteral("BIGINT");
    case 2:
        return m_dialect.DateTimeType();
    case 3:
    case 4:
        return m_dialect.DoubleType();
    default:
        // Text columns, and any unknown data type, use the dialect's code-point text type.
        return m_dialect.CodePointTextType();
    }
}

QString CPrintQuerySql::Convert(int dataType, const QString& expr) const {
    switch (dataType) {
    case 1:
        return m_dialect.TextToBigInt(expr);
    case 2:
        return m_dialect.TextToDateTime(expr);
    case 3:
    case 4:
        return m_dialect.TextToDouble(expr);
    default:
        // Other types convert from the list table's text value; text needs no conversion.
        return expr;
    }
}

QString CPrintQuerySql::ContainsPattern(const QString& text) {
    QString out = QStringLiteral("%");
    for (const QChar ch : text) {
        // Wildcards and the escape character itself get a '!' prefix, matching ESCAPE '!' in
        // ConditionTerm. Only ASCII letters are lowered, as the column side is lowered with
        // AsciiLower. For example, "A_b" gives "%a!_b%".
        if (ch == '!' || ch == '%' || ch == '_')
            out += '!';
        out += (ch >= 'A' && ch <= 'Z') ? ch.toLower() : ch;
    }
    return out + '%';
}

void CPrintQuerySql::HeaderTerms(const QString& noteId, const PrintQueryFilterStruct& f, QStringList& terms,
                                 QVariantList& params) const {
    terms << QStringLiteral("I.NoteID = ?");
    params << noteId;
    const QPair<QDate, QDate> bounds = f.Bounds();
    // The date range applies only when both bounds are valid; the upper bound is exclusive.
    if (bounds.first.isValid() && bounds.second.isValid()) {
        terms << QStringLiteral("I.PrintDate >= ? AND I.PrintDate < ?");
        params << dateText(bounds.first) << dateText(bounds.second);
    }
    if (!f.userIds.isEmpty()) {
        terms << QStringLiteral("I.UserID IN (%1)").arg(marks(f.userIds.size()));
        for (int id : f.userIds)
            params << id;
    }
    if (!f.hosts.isEmpty()) {
        terms << QStringLiteral("I.HostName IN (%1)").arg(marks(f.hosts.size()));
        for (const QString& h : f.hosts)
            params << h;
    }
    // Voided records are left out unless the filter asks for them.
    if (!f.includeVoided)
        terms << QStringLiteral("I.IsCancel = 0");
    // Job scopes narrow only the job store; the record store gets no SourceType term.
    if (m_kind != PrintStoreKind::Jobs)
        return;
    switch (f.jobScope) {
    case PrintJobScope::Batch:
        terms << QStringLiteral("I.SourceType < 2");
        break;
    case PrintJobScope::Pending:
        terms << QStringLiteral("I.SourceType = 2");
        break;
    case PrintJobScope::Printed:
        terms << QStringLiteral("I.SourceType = 3");
        break;
    case PrintJobScope::OwnSubmissions:
        terms << QStringLiteral("I.SourceType = 2 AND I.UserID = ?");
        params << f.jobUserId;
        break;
    case PrintJobScope::All:
        break;
    }
}

bool CPrintQuerySql::ConditionTerm(const PrintConditionStruct& c, int dataType, const QString& expr,
                                   bool positive, QString& term, QVariantList& params, QString& error) const {
    using Op = PrintConditionOp;
    // Text operators apply only to text parts and range operators only to other types; a mismatch
    // is an error naming the part.
    const bool textOp =
        c.op == Op::Equal || c.op == Op::NotEqual || c.op == Op::Contains || c.op == Op::NotContains;
    if (textOp != isText(dataType)) {
        error = QStringLiteral("条件“%1”的比较方式不适用于该部件的数据类型。").arg(c.partName);
        return false;
    }
    if (textOp) {
        const bool negated = c.op == Op::NotEqual || c.op == Op::NotContains;
        const bool contains = c.op == Op::Contains || c.op == Op::NotContains;
        // With positive false the negation is left out, because the caller wraps the term in NOT
        // IN.
        const QString not_ = negated && positive ? QStringLiteral("NOT ") : QString();
        if (contains) {
            // COALESCE makes a missing value count as empty text, so NotContains and NotEqual
            // match it instead of yielding NULL.
            term =
                QStringLiteral("COALESCE(%1, '') %2LIKE ? ESCAPE '!'").arg(m_dialect.AsciiLower(expr), not_);
            params << ContainsPattern(c.value1);
        } else {
            term = QStringLiteral("COALESCE(%1, '') %2 ?")
                       .arg(expr, negated && positive ? QStringLiteral("<>") : QStringLiteral("="));
            params << c.value1;
        }
        return true;
    }
    const bool needsFrom = c.op == Op::From || c.op == Op::Between;
    const bool needsTo = c.op == Op::To || c.op == Op::Between;
    QStringList parts;
    const QString from = c.value1;
    // For From or To alone the single bound is value1; Between takes its upper bound from value2.
    const QString to = c.op == Op::Between ? c.value2 : c.value1;
    if (dataType == 2) {
        QDate a, b;
        if ((needsFrom && !parseDate(from, a)) || (needsTo && !parseDate(to, b))) {
            error = QStringLiteral("条件“%1”的日期格式错误，应为“年-月-日”。").arg(c.partName);
            return false;
        }
        if (needsFrom) {
            parts << QStringLiteral("%1 >= ?").arg(expr);
            params << dateText(a);
        }
        if (needsTo) {
            parts << QStringLiteral("%1 < ?").arg(expr);
            // The upper date bound is the start of the next day, so the whole To day is included.
            params << dateText(b.addDays(1));
        }
    } else {
        bool okA = true, okB = true;
        const double a = needsFrom ? from.trimmed().toDouble(&okA) : 0;
        const double b = needsTo ? to.trimmed().toDouble(&okB) : 0;
        if (!okA || !okB) {
            error = QStringLiteral("条件“%1”的数值格式错误。").arg(c.partName);
            return false;
        }
        // Numeric bounds are inclusive at both ends and cast to the dialect's double type.
        const QString bound = QStringLiteral("CAST(? AS %1)").arg(m_dialect.DoubleType());
        if (needsFrom) {
            parts << QStringLiteral("%1 >= %2").arg(expr, bound);
            params << a;
        }
        if (needsTo) {
            parts << QStringLiteral("%1 <= %2").arg(expr, bound);
            params << b;
        }
    }
    term = parts.join(QStringLiteral(" AND "));
    return true;
}

PrintQueryPlanStruct CPrintQuerySql::Build(const QString& noteId, const QList<PrintQueryPartStruct>& parts,
                                           const PrintQueryFilterStruct& filter, const QString& tag) const {
    PrintQueryPlanStruct plan;
    const PrintTablesStruct tables = PrintTablesStruct::Of(m_kind);
    // Table names carry the run tag, so runs from different hosts or at different times use
    // different work tables.
    const QString mainTable = QStringLiteral("TMainTmp") + tag;
    const QString resultTable = QStringLiteral("TResult") + tag;

    // Columns: the header, then main parts, then each sub-table's columns in the order given.
    for (const HeaderField& h : kHeader) {
        PrintQueryColumnStruct c;
        c.field = QString::fromLatin1(h.name);
        c.dataType = h.dataType;
        plan.columns << c;
    }
    // Part columns start after the 11 header columns and are named c1, c2 and so on, in the order
    // built below.
    const int firstPart = plan.columns.size();
    QStringList subTables;
    for (const PrintQueryPartStruct& p : parts) {
        if (!p.subTableName.isEmpty() && !subTables.contains(p.subTableName))
            subTables << p.subTableName;
    }
    // Main parts come first, then sub-table columns grouped by sub-table in order of first
    // appearance; later steps rely on this order.
    QList<const PrintQueryPartStruct*> ordered;
    for (const PrintQueryPartStruct& p : parts) {
        if (p.subTableName.isEmpty())
            ordered << &p;
    }
    for (const QString& s : subTables) {
        for (const PrintQueryPartStruct& p : parts) {
            if (p.subTableName == s)
                ordered << &p;
        }
    }
    for (int i = 0; i < ordered.size(); ++i) {
        PrintQueryColumnStruct c;
        c.field = QStringLiteral("c%1").arg(i + 1);
        c.partName = ordered[i]->partName;
        c.subTableName = ordered[i]->subTableName;
        c.dataType = ordered[i]->dataType;
        // Only integer and the two numeric types can be summed, whatever the part asks.
        c.isSum = ordered[i]->isSum && (c.dataType == 1 || c.dataType == 3 || c.dataType == 4);
        plan.columns << c;
    }
    auto partColumns = [&](const QString& subTable) {
        QList<PrintQueryColumnStruct> out;
        for (int i = firstPart; i < plan.columns.size(); ++i) {
            if (plan.columns[i].subTableName == subTable)
                out << plan.columns[i];
        }
        return out;
    };
    auto columnOf = [&](const QString& part, const QString& subTable) -> const PrintQueryColumnStruct* {
        for (int i = firstPart; i < plan.columns.size(); ++i) {
            if (plan.columns[i].partName == part && plan.columns[i].subTableName == subTable)
                return &plan.columns[i];
        }
        return nullptr;
    };
    const QString text = m_dialect.CodePointTextType();
    const QString dt = m_dialect.DateTimeType();
    // Same order as the header columns after ID, which each table names itself as InfoID or ID.
    const QString headerDefs =
        QStringLiteral("NoteID %1, NoteName %1, PrintDate %2, PrintTime %2, HostName %1, "
                       "UserName %1, UserID INTEGER, IsCancel INTEGER, SourceType INTEGER, "
                       "RowIndex INTEGER")
            .arg(text, dt);
    auto defs = [&](const QList<PrintQueryColumnStruct>& cols) {
        QString out;
        for (const PrintQueryColumnStruct& c : cols)
            out += QStringLiteral(", %1 %2").arg(c.field, ColumnType(c.dataType));
        return out;
    };
    auto names = [](const QList<PrintQueryColumnStruct>& cols, const QString& prefix = QString()) {
        QString out;
        for (const PrintQueryColumnStruct& c : cols)
            out += QStringLiteral(", ") + prefix + c.field;
        return out;
    };
    const QList<PrintQueryColumnStruct> mainCols = partColumns(QString());
    // The main table holds one row per chosen record: header fields, then the main parts.
    plan.create << SqlStatement(QStringLiteral("CREATE TEMP TABLE %1 (InfoID INTEGER NOT NULL, %2%3)")
                                    .arg(mainTable, headerDefs, defs(mainCols)));

    // Main rows: the records the filter chooses, one row each, their main parts pivoted.
    QStringList select;
    QVariantList selectParams;
    // Rows are grouped by record, so header fields take MAX over identical values. The record
    // store has no SourceType, and every main row is RowIndex 1.
    select << QStringLiteral("I.ID") << QStringLiteral("MAX(I.NoteID)") << QStringLiteral("MAX(I.NoteName)")
           << QStringLiteral("MAX(I.PrintDate)") << QStringLiteral("MAX(I.PrintTime)")
           << QStringLiteral("MAX(I.HostName)") << QStringLiteral("MAX(I.UserName)")
           << QStringLiteral("MAX(I.UserID)") << QStringLiteral("MAX(I.IsCancel)")
           << (m_kind == PrintStoreKind::Jobs ? QStringLiteral("MAX(I.SourceType)") : QStringLiteral("0"))
           << QStringLiteral("1");
    for (const PrintQueryColumnStruct& c : mainCols) {
        // Pivots each main part's list row into its own column, converted from text to the part's
        // type.
        select << QStringLiteral("MAX(CASE WHEN L.PartName = ? THEN %1 END) AS %2")
                      .arg(Convert(c.dataType, QStringLiteral("L.DataValue")), c.field);
        selectParams << c.partName;
    }
    QStringList where;
    QVariantList whereParams;
    HeaderTerms(noteId, filter, where, whereParams);
    QStringList outer;
    QVariantList outerParams;
    // Conditions go where their column exists: main parts on the pivoted outer query, sub-table
    // columns as subqueries on the list table.
    for (const PrintConditionStruct& cond : filter.conditions) {
        const PrintQueryColumnStruct* col = columnOf(cond.partName, cond.subTableName);
        // A condition naming no shown part fails the whole build.
        if (!col) {
            plan.error = QStringLiteral("没有名为“%1”的部件。").arg(cond.partName);
            return plan;
        }
        QString term;
        if (cond.subTableName.isEmpty()) {
            if (!ConditionTerm(cond, col->dataType, QStringLiteral("q.") + col->field, true, term,
                               outerParams, plan.error))
                return plan;
            outer << term;
            continue;
        }
        // A sub-table column: the record matches when one of its rows does (negations: when none does).
        const bool negated =
            cond.op == PrintConditionOp::NotEqual || cond.op == PrintConditionOp::NotContains;
        // The sub-table and column names come first, matching the two placeholders ahead of the
        // term.
        QVariantList termParams{cond.subTableName, cond.partName};
        if (!ConditionTerm(cond, col->dataType, Convert(col->dataType, QStringLiteral("S.DataValue")), false,
                           term, termParams, plan.error))
            return plan;
        where << QStringLiteral("I.ID %1IN (SELECT S.InfoID FROM %2 S WHERE S.SubTableName = ? AND "
                                "S.SubTableColName = ? AND %3)")
                     .arg(negated ? QStringLiteral("NOT ") : QString(), tables.list, term);
        whereParams << termParams;
    }
    // LEFT JOIN keeps records without list rows; their parts come out NULL.
    QString inner =
        QStringLiteral("SELECT %1 FROM %2 I LEFT JOIN %3 L ON L.InfoID = I.ID WHERE %4 GROUP BY I.ID")
            .arg(select.join(QStringLiteral(", ")), tables.info, tables.list,
                 where.join(QStringLiteral(" AND ")));
    QString mainSql =
        QStringLiteral("INSERT INTO %1 (InfoID, NoteID, NoteName, PrintDate, PrintTime, HostName, "
                       "UserName, UserID, IsCancel, SourceType, RowIndex%2) ")
            .arg(mainTable, names(mainCols));
    if (outer.isEmpty())
        mainSql += inner;
    else
        mainSql +=
            QStringLiteral("SELECT * FROM (%1) q WHERE %2").arg(inner, outer.join(QStringLiteral(" AND ")));
    // Parameter order follows the SQL text: pivot placeholders in the select list, then the inner
    // WHERE, then the outer conditions.
    plan.main = SqlStatement(mainSql, selectParams + whereParams + outerParams);

    // Sub-tables: every row of every chosen record, numbered from 1 in row order.
    QString source = mainTable;
    // Without sub-tables, rows come straight from the main table, whose record key is InfoID.
    QString sourceKey = QStringLiteral("InfoID");
    if (!subTables.isEmpty()) {
        QString allSubCols;
        QStringList joins;
        QStringList keys;
        for (int n = 0; n < subTables.size(); ++n) {
            const QString table = QStringLiteral("TSub%1").arg(n + 1) + tag;
            const QList<PrintQueryColumnStruct> cols = partColumns(subTables[n]);
            plan.create << SqlStatement(
                QStringLiteral("CREATE TEMP TABLE %1 (InfoID INTEGER NOT NULL, RowIndex "
                               "INTEGER NOT NULL%2)")
                    .arg(table, defs(cols)));
            QStringList pivot;
            QVariantList params;
            for (const PrintQueryColumnStruct& c : cols) {
                pivot << QStringLiteral("MAX(CASE WHEN L.SubTableColName = ? THEN %1 END)")
                             .arg(Convert(c.dataType, QStringLiteral("L.DataValue")));
                params << c.partName;
            }
            params << subTables[n];
            // ROW_NUMBER renumbers each record's rows 1, 2, 3 in SubTableRowNum order, so rows
            // from different sub-tables line up by position. The sub-table name parameter comes
            // after the pivot ones, as in the text.
            plan.subTables << SqlStatement(
                QStringLiteral(
                    "INSERT INTO %1 (InfoID, RowIndex%2) SELECT L.InfoID, ROW_NUMBER() OVER (PARTITION "
                    "BY L.InfoID ORDER BY L.SubTableRowNum), %3 FROM %4 L WHERE L.InfoID IN (SELECT "
                    "InfoID FROM %5) AND L.SubTableName = ? GROUP BY L.InfoID, L.SubTableRowNum")
                    .arg(table, names(cols), pivot.join(QStringLiteral(", ")), tables.list, mainTable),
                params);
            // Each sub-table contributes its (InfoID, RowIndex) pairs; UNION merges them so each
            // pair appears once.
            keys << QStringLiteral("SELECT InfoID, RowIndex FROM %1").arg(table);
            joins << QStringLiteral("LEFT JOIN %1 S%2 ON S%2.InfoID = M.InfoID AND S%2.RowIndex = K.RowIndex")
                         .arg(table)
                         .arg(n + 1);
            allSubCols += names(cols, QStringLiteral("S%1.").arg(n + 1));
        }
        // One row per record and sub-table row: as many rows as its longest sub-table has, at least one.
        QList<PrintQueryColumnStruct> partCols = plan.columns.mid(firstPart);
        plan.create << SqlStatement(QStringLiteral("CREATE TEMP TABLE %1 (ID INTEGER NOT NULL, %2%3)")
                                        .arg(resultTable, headerDefs, defs(partCols)));
        // A record with 3 rows in the first sub-table and 1 in the second gives 3 rows, with the
        // second sub-table's columns filled only on row 1. A record with no sub-table rows gets
        // one row with RowIndex 1, and main parts repeat on every row. The value list is the main
        // columns, then sub-table columns, which matches partCols because of the column order
        // built above.
        plan.result << SqlStatement(
            QStringLiteral(
                "INSERT INTO %1 (ID, NoteID, NoteName, PrintDate, PrintTime, HostName, UserName, UserID, "
                "IsCancel, SourceType, RowIndex%2) SELECT M.InfoID, M.NoteID, M.NoteName, M.PrintDate, "
                "M.PrintTime, M.HostName, M.UserName, M.UserID, M.IsCancel, M.SourceType, "
                "COALESCE(K.RowIndex, 1)%3%4 FROM %5 M LEFT JOIN (%6) K ON K.InfoID = M.InfoID %7")
                .arg(resultTable, names(partCols), names(mainCols, QStringLiteral("M.")), allSubCols,
                     mainTable, keys.join(QStringLiteral(" UNION ")), joins.join(' ')));
        source = resultTable;
        sourceKey = QStringLiteral("ID");
    }

    // Rows in order: the sort key, then record and row; NULLs first going up.
    QString order;
    if (!filter.sortKey.isEmpty()) {
        QString field = BuiltInField(filter.sortKey);
        if (field.isEmpty()) {
            // A sort key is a built-in field or caption, a main part name, or SUBTABLE/COLUMN for
            // a sub-table column.
            const int slash = filter.sortKey.indexOf('/');
            const PrintQueryColumnStruct* col =
                slash < 0 ? columnOf(filter.sortKey, QString())
                          : columnOf(filter.sortKey.mid(slash + 1), filter.sortKey.left(slash));
            if (!col) {
                plan.error = QStringLiteral("没有名为“%1”的列。").arg(filter.sortKey);
                return plan;
            }
            field = col->field;
        }
        // For key "Goods/Qty" found as column c5, descending, the order begins "c5 DESC NULLS
        // LAST, " and is followed by the record key and row index.
        order = SortKey(field, filter.sortDescending);
    }
    // The record key is aliased ID in either case, so rows have the same layout with or without
    // sub-tables.
    plan.rows = SqlStatement(
        QStringLiteral("SELECT %1 AS ID, NoteID, NoteName, PrintDate, PrintTime, HostName, "
                       "UserName, UserID, IsCancel, SourceType, RowIndex%2 FROM %3 ORDER BY %4%1 "
                       "ASC, RowIndex ASC")
            .arg(sourceKey, names(plan.columns.mid(firstPart)), source, order));

    // Sums: a main part once per record, a sub-table column over all rows of the chosen records.
    QStringList sums;
    for (int i = firstPart; i < plan.columns.size(); ++i) {
        const PrintQueryColumnStruct& c = plan.columns[i];
        if (!c.isSum)
            continue;
        // Main parts sum over the main table, once per record, because they repeat on every result
        // row; sub-table columns sum over their own sub-table's rows.
        const int n = subTables.indexOf(c.subTableName);
        const QString from = c.subTableName.isEmpty() ? mainTable : QStringLiteral("TSub%1").arg(n + 1) + tag;
        // Each sum is a scalar subquery, so all of them come back as one row in plan column order,
        // the order Run expects.
        sums << QStringLiteral("(SELECT SUM(%1) FROM %2) AS %1").arg(c.field, from);
    }
    if (!sums.isEmpty())
        plan.sums = SqlStatement(QStringLiteral("SELECT ") + sums.join(QStringLiteral(", ")));
    return plan;
}
