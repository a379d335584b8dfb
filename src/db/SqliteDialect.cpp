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
// The text without spaces around it.
QString trimmed(const QString& expr) {
    return QStringLiteral("trim(%1, ' ')").arg(expr);
}

// Whether the text is a number of at most maxDigits characters after an optional sign, with blanks only
// around it: GLOB tests on the value itself, which cost a fraction of the string functions a query would
// otherwise call per value (and a query converts every value of a column).
QString numberShape(const QString& v, bool point, int maxDigits) {
    const QString chars = point ? QStringLiteral("0-9.") : QStringLiteral("0-9");
    QString shape =
        QStringLiteral("%1 GLOB '*[0-9]*' AND %1 NOT GLOB '*[^ %2+-]*' AND %1 NOT GLOB '*[%2]*[+-]*' "
                       "AND %1 NOT GLOB '*[+-]*[+-]*' AND %1 NOT GLOB '*[%2+-] *[%2]*' "
                       "AND length(trim(%1, ' +-')) <= %3")
            .arg(v, chars)
            .arg(maxDigits);
    if (point)
        shape += QStringLiteral(" AND %1 NOT GLOB '*.*.*'").arg(v);
    return shape;
}
} // namespace

// CAST alone would turn any text into a number (0 for "abc", 5 for "5-"): the shape is checked first.
QString CSqliteDialect::TextToBigInt(const QString& expr) const {
    return QStringLiteral("(CASE WHEN %1 THEN CAST(%2 AS INTEGER) END)")
        .arg(numberShape(expr, false, 18), expr);
}

QString CSqliteDialect::TextToDouble(const QString& expr) const {
    return QStringLiteral("(CASE WHEN %1 THEN CAST(%2 AS REAL) END)").arg(numberShape(expr, true, 30), expr);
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
