#include "db/SqliteDialect.h"

QString CSqliteDialect::IdentityColumn() const {
    return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString CSqliteDialect::DateTimeType() const {
    return QStringLiteral("TEXT");
}

QString CSqliteDialect::BlobType() const {
    return QStringLiteral("BLOB");
}

QString CSqliteDialect::CastInt(const QString& expr) const {
    return QStringLiteral("CAST(%1 AS INTEGER)").arg(expr);
}

QString CSqliteDialect::CastFloat(const QString& expr) const {
    return QStringLiteral("CAST(%1 AS REAL)").arg(expr);
}

// datetime() answers NULL for text that is not a date; CAST(... AS DATE) would give the year.
QString CSqliteDialect::CastDateTime(const QString& expr) const {
    return QStringLiteral("datetime(%1)").arg(expr);
}

QString CSqliteDialect::CastDate(const QString& expr) const {
    return QStringLiteral("datetime(%1, 'start of day')").arg(expr);
}

QString CSqliteDialect::TableExistsSql() const {
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)");
}

QString CSqliteDialect::ColumnExistsSql() const {
    return QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE lower(name) = lower(?)");
}

QString CSqliteDialect::ListTablesSql() const {
    return QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
}

QString CSqliteDialect::RowIdColumnSql() const {
    return QStringLiteral(
        "SELECT name FROM pragma_table_info(?) WHERE lower(name) = lower(?) AND pk = 1 AND "
        "upper(type) = 'INTEGER' AND (SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0) = 1");
}
