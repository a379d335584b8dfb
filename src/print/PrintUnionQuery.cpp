/*
 * Gathers the print records of several notes into one result table with nine built-in header
 * columns and one column per union caption. When schemeId is positive the union columns come from
 * the stored scheme (SchemeColumns); otherwise they come from the distinct main part names of the
 * notes' records (PartColumns). Each column maps a note to the part that fills it. Run creates a
 * temporary work table, fills it with one INSERT ... SELECT per note that pivots list rows into
 * u1..uN, reads the rows back and optionally their sums, all inside one read transaction that is
 * rolled back at the end.
 */
#include "print/PrintUnionQuery.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/SqlDialect.h"
#include "platform/HostName.h"
#include "print/PrintQuery.h"
#include "print/PrintQuerySql.h"

#include <QSqlQuery>

namespace {
// kHeader and kHeaderTypes are parallel arrays and must stay the same length. Their order must
// match the built-in column definitions, the INSERT column list and the final SELECT in Run,
// because values are placed and read by position.
const char* const kHeader[] = {"ID",       "NoteID",   "NoteName", "PrintDate", "PrintTime",
                               "HostName", "UserName", "UserID",   "IsCancel"};
const int kHeaderTypes[] = {1, 0, 0, 2, 2, 0, 0, 1, 1};

// Returns N comma-separated placeholders for an IN list. For example, 3 gives "?,?,?" and 0 gives
// an empty string; PartColumns returns before it would build "IN ()".
QString marks(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(',');
}
} // namespace

CPrintUnionQuery::CPrintUnionQuery(CAdoConnection& connection, PrintStoreKind kind)
    : m_conn(connection), m_kind(kind) {}

// Scheme rows are read in ColOrder, then ID order, so the first row of a caption fixes that
// column's position. Rows for the same caption from different notes merge into one column. A later
// row for the same note and caption overwrites that note's part.
bool CPrintUnionQuery::SchemeColumns(int schemeId, QStringList& noteIds,
                                     QList<PrintUnionColumnStruct>& columns) {
    CAdoRecordSet rs(&m_conn);
    if (!rs.Open("SELECT NoteID, PartName, ColName, DataType FROM CN_NoteUnionSchemeList WHERE SchemeID = ? "
                 "ORDER BY ColOrder, ID",
                 {schemeId}))
        return false;
    QHash<QString, int> byCaption;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString note, part, caption;
        int type = 0;
        rs.GetValue("NoteID", note);
        rs.GetValue("PartName", part);
        rs.GetValue("ColName", caption);
        rs.GetValue("DataType", type);
        // Every NoteID is added before rows without a part are skipped, and existing entries keep
        // their order. A note whose scheme rows all lack parts still gets its own INSERT, with
        // every union column NULL.
        if (!noteIds.contains(note))
            noteIds << note;
        if (caption.isEmpty())
            caption = part;
        if (part.isEmpty() || caption.isEmpty())
            continue;
        if (!byCaption.contains(caption)) {
            byCaption[caption] = columns.size();
            columns << PrintUnionColumnStruct{caption, type, {}};
        }
        PrintUnionColumnStruct& c = columns[byCaption[caption]];
        // Any type disagreement drops the column to type 0. For example, 1 for note A and 3 for
        // note B gives 0. Run then casts missing values to TEXT and never sums the column, since
        // summing needs type 1, 3 or 4.
        if (c.dataType != type)
            c.dataType = 0;
        c.partOfNote[note] = part;
    }
    return true;
}

// An empty note list succeeds with no columns. Only main-table rows count, meaning SubTableName is
// NULL or empty. Grouping by note and part with ORDER BY FirstID puts the columns in the order
// their parts were first entered. The caption is the part name itself, so columns merge by name
// across notes.
bool CPrintUnionQuery::PartColumns(const QStringList& noteIds, QList<PrintUnionColumnStruct>& columns) {
    if (noteIds.isEmpty())
        return true;
    const PrintTablesStruct t = PrintTablesStruct::Of(m_kind);
    QVariantList params;
    for (const QString& n : noteIds)
        params << n;
    CAdoRecordSet rs(&m_conn);
    // Table names come from PrintTablesStruct for this store kind. The note IDs are bound as
    // parameters, one per placeholder from marks.
    if (!rs.Open(QStringLiteral(
                     "SELECT I.NoteID, L.PartName, MIN(L.DataType) AS LowType, MAX(L.DataType) AS "
                     "HighType, MIN(L.ID) AS FirstID FROM %1 I INNER JOIN %2 L ON L.InfoID = I.ID WHERE "
                     "I.NoteID IN (%3) AND (L.SubTableName IS NULL OR L.SubTableName = '') GROUP BY "
                     "I.NoteID, L.PartName ORDER BY FirstID")
                     .arg(t.info, t.list, marks(noteIds.size())),
                 params))
        return false;
    QHash<QString, int> byName;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString note, part;
        int low = 0, high = 0;
        rs.GetValue("NoteID", note);
        rs.GetValue("PartName", part);
        rs.GetValue("LowType", low);
        rs.GetValue("HighType", high);
        // A part whose records disagree on type within one note is typed 0. For example, low 1 and
        // high 3 give 0.
        const int type = low == high ? low : 0;
        if (!byName.contains(part)) {
            byName[part] = columns.size();
            columns << PrintUnionColumnStruct{part, type, {}};
        }
        PrintUnionColumnStruct& c = columns[byName[part]];
        if (c.dataType != type)
            c.dataType = 0;
        c.partOfNote[note] = part;
    }
    return true;
}

// The note list is copied because SchemeColumns may extend it with the scheme's own notes. Each
// early return carries its message in result.error before any work-table SQL runs; result.ok and
// result.rows are set only at the end.
PrintQueryResultStruct CPrintUnionQuery::Run(const QStringList& chosenNotes, int schemeId,
                                             const PrintQueryFilterStruct& filter, const QStringList& summed,
                                             const QString& hostName) {
    PrintQueryResultStruct result;
    QStringList noteIds = chosenNotes;
    QList<PrintUnionColumnStruct> unionColumns;
    const bool loaded =
        schemeId > 0 ? SchemeColumns(schemeId, noteIds, unionColumns) : PartColumns(noteIds, unionColumns);
    if (!loaded) {
        result.error = m_conn.ErrorText();
        return result;
    }
    for (int i = 0; i < int(std::size(kHeader)); ++i) {
        PrintQueryColumnStruct c;
        c.field = QString::fromLatin1(kHeader[i]);
        c.dataType = kHeaderTypes[i];
        result.columns << c;
    }
    // first is the index of u1, which is 9 here. A condition or sort key whose caption resolves to
    // any index below first is refused, because only union columns are matched by caption.
    const int first = result.columns.size();
    for (int i = 0; i < unionColumns.size(); ++i) {
        PrintQueryColumnStruct c;
        // The fields are 1-based (u1, u2, ...) and match the aliases in each note's SELECT, so the
        // INSERT column list and the SELECT list line up by position.
        c.field = QStringLiteral("u%1").arg(i + 1);
        c.partName = unionColumns[i].caption;
        c.dataType = unionColumns[i].dataType;
        // A column is summed only when its caption is listed in SUMMED and its type is 1, 3 or 4.
        // A mixed column, type 0, is never summed.
        c.isSum = summed.contains(c.partName) && (c.dataType == 1 || c.dataType == 3 || c.dataType == 4);
        result.columns << c;
    }

    const CSqlDialect& d = m_conn.Dialect();
    const CPrintQuerySql sql(d, m_kind);
    const PrintTablesStruct t = PrintTablesStruct::Of(m_kind);
    // The work table name is built from the host, which defaults to PavlinHostName() when empty,
    // and from the current time.
    const QString table =
        QStringLiteral("TUnion") + CPrintQuerySql::RunTag(hostName.isEmpty() ? PavlinHostName() : hostName,
                                                          QDateTime::currentDateTime());
    // These nine definitions must follow the order of kHeader.
    QString defs = QStringLiteral("ID INTEGER NOT NULL, NoteID %1, NoteName %1, PrintDate %2, PrintTime %2, "
                                  "HostName %1, UserName %1, UserID INTEGER, IsCancel INTEGER")
                       .arg(d.CodePointTextType(), d.DateTimeType());
    QString names;
    for (int i = first; i < result.columns.size(); ++i) {
        defs += QStringLiteral(", %1 %2").arg(result.columns[i].field,
                                              sql.ColumnType(result.columns[i].dataType));
        names += QStringLiteral(", ") + result.columns[i].field;
    }
    // The CREATE statement comes first. The statements run in list order later, inside the
    // transaction.
    QList<SqlStatement> statements{{QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(table, defs)}};

    // Conditions name union columns; a note that lacks the column has no value there.
    for (const QString& note : noteIds) {
        // Each query groups by I.ID, so the header fields are wrapped in MAX. Each info row has
        // one value per header field, so MAX returns that value.
        QStringList select{"I.ID",
                           "MAX(I.NoteID)",
                           "MAX(I.NoteName)",
                           "MAX(I.PrintDate)",
                           "MAX(I.PrintTime)",
                           "MAX(I.HostName)",
                           "MAX(I.UserName)",
                           "MAX(I.UserID)",
                           "MAX(I.IsCancel)"};
        // Parameters must follow placeholder order in the final text. That order is the part names
        // of the pivot columns, then the header terms of the inner WHERE, then the condition terms
        // of the outer WHERE.
        QVariantList params;
        for (int i = 0; i < unionColumns.size(); ++i) {
            // An empty part means this note has no part for the column. The column is then filled
            // with a typed NULL so that every note's SELECT has the same shape.
            const QString part = unionColumns[i].partOfNote.value(note);
            if (part.isEmpty()) {
                // The plain type: a cast takes no collation.
                const int type = unionColumns[i].dataType;
                select << QStringLiteral("CAST(NULL AS %1) AS u%2")
                              .arg(type == 0 ? QStringLiteral("TEXT") : sql.ColumnType(type))
                              .arg(i + 1);
                continue;
            }
            // Pivots one part of each info row into its own column. The LEFT JOIN keeps info rows
            // that have no list rows, with NULLs. If several list rows share the part name, MAX
            // keeps the largest converted value.
            select << QStringLiteral("MAX(CASE WHEN L.PartName = ? THEN %1 END) AS u%2")
                          .arg(sql.Convert(unionColumns[i].dataType, QStringLiteral("L.DataValue")))
                          .arg(i + 1);
            params << part;
        }
        QStringList where;
        sql.HeaderTerms(note, filter, where, params);
        QStringList outer;
        // Conditions are rebuilt for every note because each statement carries its own parameter
        // list. They test q's aliases, so they see the converted, pivoted values rather than raw
        // list rows.
        for (const PrintConditionStruct& c : filter.conditions) {
            const int col = result.Column(c.partName);
            if (col < first) {
                result.error = QStringLiteral("没有名为“%1”的列。").arg(c.partName);
                return result;
            }
            QString term;
            // ConditionTerm receives result.error. When it returns false, Run returns with
            // whatever message it left there, before any SQL has run.
            if (!sql.ConditionTerm(c, result.columns[col].dataType,
                                   QStringLiteral("q.") + result.columns[col].field, true, term, params,
                                   result.error))
                return result;
            outer << term;
        }
        QString insert =
            QStringLiteral("INSERT INTO %1 (ID, NoteID, NoteName, PrintDate, PrintTime, HostName, "
                           "UserName, UserID, IsCancel%2) SELECT * FROM (SELECT %3 FROM %4 I LEFT "
                           "JOIN %5 L ON L.InfoID = I.ID WHERE %6 GROUP BY I.ID) q")
                .arg(table, names, select.join(QStringLiteral(", ")), t.info, t.list,
                     where.join(QStringLiteral(" AND ")));
        // The outer WHERE is added only when at least one condition exists.
        if (!outer.isEmpty())
            insert += QStringLiteral(" WHERE ") + outer.join(QStringLiteral(" AND "));
        statements << SqlStatement(insert, params);
    }

    // A sort key is first mapped as a built-in field through BuiltInField; otherwise it must be a
    // union caption. The result of SortKey is placed directly before "ID ASC" in the final ORDER
    // BY. With no sort key, rows come out by ID alone.
    QString order;
    if (!filter.sortKey.isEmpty()) {
        QString field = CPrintQuerySql::BuiltInField(filter.sortKey);
        if (field.isEmpty()) {
            const int col = result.Column(filter.sortKey);
            if (col < first) {
                result.error = QStringLiteral("没有名为“%1”的列。").arg(filter.sortKey);
                return result;
            }
            field = result.columns[col].field;
        }
        order = CPrintQuerySql::SortKey(field, filter.sortDescending);
    }
    // The sum expressions follow column order, which the later mapping back into result.sums
    // relies on.
    QStringList sums;
    for (int i = first; i < result.columns.size(); ++i) {
        if (result.columns[i].isSum)
            sums << QStringLiteral("SUM(%1)").arg(result.columns[i].field);
    }

    // A result of zero or less from BeginReadTrans is treated as failure, and nothing has been
    // executed at that point.
    if (m_conn.BeginReadTrans() <= 0) {
        result.error = m_conn.ErrorText();
        return result;
    }
    bool ok = true;
    // Execution stops at the first failing statement and leaves ok false.
    for (const SqlStatement& s : statements) {
        if (!(ok = m_conn.Execute(s.sql, s.params)))
            break;
    }
    // Reads a forward-only query and normalizes each value by its column's type. The number of
    // types decides how many values are taken from each row.
    auto read = [&](const QString& text, const QList<int>& types, QList<QVariantList>& rows) {
        QSqlQuery q(m_conn.Database());
        q.setForwardOnly(true);
        if (!m_conn.Exec(q, text))
            return false;
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < types.size(); ++i)
                row << CPrintQuery::Normalize(q.value(i), types[i]);
            rows << row;
        }
        return true;
    };
    if (ok) {
        QList<int> types;
        for (const PrintQueryColumnStruct& c : result.columns)
            types << c.dataType;
        // The types cover every result column in order: the nine header columns, then u1..uN. This
        // matches the SELECT list.
        ok = read(
            QStringLiteral("SELECT ID, NoteID, NoteName, PrintDate, PrintTime, HostName, UserName, UserID, "
                           "IsCancel%1 FROM %2 ORDER BY %3ID ASC")
                .arg(names, table, order),
            types, result.rows);
    }
    if (ok && !sums.isEmpty()) {
        QList<int> types;
        for (const PrintQueryColumnStruct& c : result.columns) {
            if (c.isSum)
                types << c.dataType;
        }
        QList<QVariantList> rows;
        // The sums query has no GROUP BY, so it yields one row whose values follow the summed
        // columns in column order.
        ok = read(QStringLiteral("SELECT %1 FROM %2").arg(sums.join(QStringLiteral(", ")), table), types,
                  rows);
        // result.sums gets one entry per result column, with a null QVariant where a column is not
        // summed. k walks the sums row. For example, if u2 and u4 are summed, the row is [s2, s4],
        // and s2 and s4 land at the indexes of u2 and u4.
        if (ok && !rows.isEmpty()) {
            result.hasSums = true;
            int k = 0;
            for (const PrintQueryColumnStruct& c : result.columns)
                result.sums << (c.isSum ? rows.first().value(k++) : QVariant());
        }
    }
    if (!ok)
        result.error = m_conn.ErrorText();
    // The rollback runs after every begun transaction, including successful ones, so the work
    // table's inserted rows never persist.
    m_conn.RollbackTrans();
    result.ok = ok;
    // On failure the rows are cleared, so partly read rows are never returned. hasSums is set only
    // on the success path.
    if (!ok)
        result.rows.clear();
    return result;
}
