/*
 * Builds the DDL text for archive tables and user columns on the connection's engine, and returns
 * it as statement lists for the caller to run. Only ResyncIdentity executes anything, and
 * RebuildSqlite reads the catalogue. Every identifier passes through Name, which validates it and
 * quotes the catalogue spelling, and table names must also pass Table's CN_ prefix check. A
 * rejected name, an unknown data type or a failed catalogue read yields an empty list. Widening a
 * column is one ALTER on PostgreSQL; on SQLite, RebuildSqlite reads the table's columns and
 * dependent objects and returns a copy-and-rename sequence.
 */
#include "basedata/BaseDdl.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/SqlDialect.h"

CBaseDdl::CBaseDdl(CAdoConnection& connection) : m_connection(connection) {}

bool CBaseDdl::IsPostgres() const {
    return m_connection.Engine() == DbEngine::Postgres;
}

// Validation comes first, so an invalid identifier gives an empty string, and every builder below
// treats that as failure.
QString CBaseDdl::Name(const QString& identifier) const {
    if (!CSqlDialect::IsValidIdentifier(identifier))
        return QString();
    return CSqlDialect::QuoteIdentifier(m_connection.Dialect().CatalogName(identifier));
}

// The prefix test ignores case ("cn_x" passes); the name then goes through Name like any other
// identifier.
QString CBaseDdl::Table(const QString& table) const {
    if (!table.startsWith(QStringLiteral("CN_"), Qt::CaseInsensitive))
        return QString();
    return Name(table);
}

// Maps the archive's data-type codes: 3 integer, 5 the dialect's double, 7 its date-time, 200 text
// with the width clamped to 1..4000. A width of 0 gives VARCHAR(1) and 5000 gives VARCHAR(4000).
// Any other code gives an empty type, which makes AddColumn return no statements.
QString CBaseDdl::ColumnType(int dataType, int width) const {
    switch (dataType) {
    case 3:
        return QStringLiteral("INTEGER");
    case 5:
        return m_connection.Dialect().DoubleType();
    case 7:
        return m_connection.Dialect().DateTimeType();
    case 200:
        return QStringLiteral("VARCHAR(%1)").arg(qBound(1, width, 4000));
    default:
        return QString();
    }
}

// An identity ID plus the fixed columns every user class starts with; user columns come later
// through AddColumn.
QList<SqlStatement> CBaseDdl::CreateCustomTable(const QString& table) const {
    const QString t = Table(table);
    if (t.isEmpty())
        return {};
    return {SqlStatement(QStringLiteral("CREATE TABLE %1 (ID %2, LevelID INTEGER NOT NULL DEFAULT 0, "
                                        "MCode VARCHAR(50), IsCancel INTEGER NOT NULL DEFAULT 0, "
                                        "LoadID VARCHAR(50))")
                             .arg(t, m_connection.Dialect().IdentityColumn()))};
}

QList<SqlStatement> CBaseDdl::DropTable(const QString& table) const {
    const QString t = Table(table);
    if (t.isEmpty())
        return {};
    return {SqlStatement(QStringLiteral("DROP TABLE %1").arg(t))};
}

QList<SqlStatement> CBaseDdl::AddColumn(const QString& table, const QString& column, int dataType,
                                        int width) const {
    const QString t = Table(table);
    const QString c = Name(column);
    const QString type = ColumnType(dataType, width);
    if (t.isEmpty() || c.isEmpty() || type.isEmpty())
        return {};
    return {SqlStatement(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(t, c, type))};
}

// The type is always text here, so widening is meant for text columns only.
QList<SqlStatement> CBaseDdl::WidenColumn(const QString& table, const QString& column, int width) const {
    const QString t = Table(table);
    const QString c = Name(column);
    const QString type = ColumnType(200, width);
    if (t.isEmpty() || c.isEmpty())
        return {};
    // PostgreSQL changes the type in place. SQLite gets the full rebuild, which is given the
    // unquoted names because it looks them up in the catalogue itself.
    if (IsPostgres())
        return {SqlStatement(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(t, c, type))};
    return RebuildSqlite(table, column, type);
}

QList<SqlStatement> CBaseDdl::DropColumn(const QString& table, const QString& column) const {
    const QString t = Table(table);
    const QString c = Name(column);
    if (t.isEmpty() || c.isEmpty())
        return {};
    return {SqlStatement(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t, c))};
}

// Returns true on SQLite without doing anything. On PostgreSQL the plain names are bound as
// parameters for pg_get_serial_sequence, while the quoted names are spliced into the MAX subquery.
bool CBaseDdl::ResyncIdentity(const QString& table, const QString& column) const {
    if (!IsPostgres())
        return true;
    const QString t = Name(table);
    const QString c = Name(column);
    if (t.isEmpty() || c.isEmpty())
        return false;
    const QString catalogTable = m_connection.Dialect().CatalogName(table);
    const QString catalogColumn = m_connection.Dialect().CatalogName(column);
    // Never backwards: a deleted class's number is not given out again.
    return m_connection.Execute(
        QStringLiteral(
            "SELECT setval(pg_get_serial_sequence(?, ?), GREATEST((SELECT MAX(%1) FROM %2), "
            "COALESCE(pg_sequence_last_value(CAST(pg_get_serial_sequence(?, ?) AS regclass)), 1), 1))")
            .arg(c, t),
        {catalogTable, catalogColumn, catalogTable, catalogColumn});
}

// The new table takes every column as declared, with COLUMN given TYPE; rows keep their IDs.
QList<SqlStatement> CBaseDdl::RebuildSqlite(const QString& table, const QString& column,
                                            const QString& type) const {
    CAdoRecordSet rs(&m_connection);
    if (!rs.Open(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"),
                 {table}) ||
        rs.IsEOF())
        return {};
    QStringList declarations;
    QStringList names;
    bool found = false;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString name, declared, defaultValue;
        int notNull = 0, pk = 0;
        rs.GetValue(0, name);
        rs.GetValue(1, declared);
        rs.GetValue(2, notNull);
        rs.GetValue(3, defaultValue);
        rs.GetValue(4, pk);
        // A column name that does not validate aborts the whole rebuild rather than losing that
        // column.
        const QString quoted = Name(name);
        if (quoted.isEmpty())
            return {};
        QString decl = quoted + ' ';
        // The primary key is redeclared as the dialect's identity column whatever its declared
        // type, and it is never tested as the widened column.
        if (pk) {
            decl += m_connection.Dialect().IdentityColumn();
        } else {
            const bool target = name.compare(column, Qt::CaseInsensitive) == 0;
            found = found || target;
            decl += target ? type : declared;
            if (notNull)
                decl += QStringLiteral(" NOT NULL");
            // The catalogue hands the default back as the SQL text it was declared with.
            if (!defaultValue.isEmpty())
                decl += QStringLiteral(" DEFAULT ") + defaultValue;
        }
        declarations << decl;
        names << quoted;
    }
    // The column must exist and must not be the key; otherwise nothing is built.
    if (!found)
        return {};
    const QString t = Name(table);
    // The copy is built under the table name plus "_rebuild", e.g. CN_Custom1_rebuild, and takes
    // the old name after the original is dropped.
    const QString tmp = Name(table + QStringLiteral("_rebuild"));
    const QString list = names.join(',');
    // Indexes and triggers go with the old table and views would stop the rename: each is dropped (views)
    // or lost (the rest) and made again from its stored text once the new table has the old name.
    QList<SqlStatement> before;
    QList<SqlStatement> after;
    // Views are collected across the whole database, not only those on this table, because the
    // query does not filter views by table.
    CAdoRecordSet schema(&m_connection);
    if (!schema.Open(QStringLiteral(
                         "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND "
                         "(type = 'view' OR (type IN ('index', 'trigger') AND lower(tbl_name) = lower(?)))"),
                     {table}))
        return {};
    for (; !schema.IsEOF(); schema.MoveNext()) {
        QString kind, name, sql;
        schema.GetValue(0, kind);
        schema.GetValue(1, name);
        schema.GetValue(2, sql);
        if (kind == QStringLiteral("view")) {
            const QString view = Name(name);
            if (view.isEmpty())
                return {};
            before << SqlStatement(QStringLiteral("DROP VIEW %1").arg(view));
        }
        // Index and trigger texts get no drop statement: they vanish with the old table and are
        // replayed after the rename.
        after << SqlStatement(sql);
    }
    // Order matters: views go first so the drop and rename succeed, rows are copied by column name
    // before the old table is dropped, and the saved definitions run last against the renamed
    // table.
    QList<SqlStatement> statements = before;
    statements << SqlStatement(QStringLiteral("CREATE TABLE %1 (%2)")
                                   .arg(tmp, declarations.join(QStringLiteral(", "))))
               << SqlStatement(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(tmp, list, t))
               << SqlStatement(QStringLiteral("DROP TABLE %1").arg(t))
               << SqlStatement(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(tmp, t));
    statements << after;
    return statements;
}
