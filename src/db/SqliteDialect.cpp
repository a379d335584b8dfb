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

namespace {
// The text without spaces around it, and that text without a leading sign.
QString trimmed(const QString& expr) {
    return QStringLiteral("trim(%1, ' ')").arg(expr);
}
QString unsigned_(const QString& t) {
    return QStringLiteral("(CASE WHEN substr(%1, 1, 1) IN ('+', '-') THEN substr(%1, 2) ELSE %1 END)").arg(t);
}
} // namespace

// CAST alone would turn any text into a number (0 for "abc"): the shape is checked first.
QString CSqliteDialect::TextToBigInt(const QString& expr) const {
    const QString t = trimmed(expr);
    const QString u = unsigned_(t);
    return QStringLiteral("(CASE WHEN %2 <> '' AND length(%2) <= 18 AND %2 NOT GLOB '*[^0-9]*' "
                          "THEN CAST(%1 AS INTEGER) END)")
        .arg(t, u);
}

QString CSqliteDialect::TextToDouble(const QString& expr) const {
    const QString t = trimmed(expr);
    const QString u = unsigned_(t);
    return QStringLiteral(
               "(CASE WHEN %2 <> '' AND %2 <> '.' AND length(%2) <= 30 AND %2 NOT GLOB '*[^0-9.]*' "
               "AND %2 NOT GLOB '*.*.*' THEN CAST(%1 AS REAL) END)")
        .arg(t, u);
}

// date() takes 02-30 as it stands; only with a modifier does it carry over (03-01), so that must give the
// text back.
QString CSqliteDialect::TextToDateTime(const QString& expr) const {
    const QString t = trimmed(expr);
    return QStringLiteral("(CASE WHEN (%1 GLOB '[1-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' OR %1 GLOB "
                          "'[1-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]') "
                          "AND date(substr(%1, 1, 10), '+0 days') = substr(%1, 1, 10) AND (length(%1) = 10 "
                          "OR substr(%1, 12, 2) <= '23') "
                          "THEN datetime(%1) END)")
        .arg(t);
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
