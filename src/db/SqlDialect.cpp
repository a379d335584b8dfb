/*
 * Chooses the dialect for an engine and implements the engine-independent parts: identifier checks
 * and quoting, the current time as bindable text, and schema placeholder expansion. The expansion
 * calls the virtual type and conversion methods of the concrete dialect.
 */
#include "db/SqlDialect.h"

#include "db/FieldConvert.h"
#include "db/PgDialect.h"
#include "db/SqliteDialect.h"

#include <QRegularExpression>

std::unique_ptr<CSqlDialect> CSqlDialect::Create(DbEngine engine) {
    // Every engine other than PostgreSQL gets the SQLite dialect.
    if (engine == DbEngine::Postgres)
        return std::make_unique<CPgDialect>();
    return std::make_unique<CSqliteDialect>();
}

bool CSqlDialect::IsValidIdentifier(const QString& name) {
    // The limit counts UTF-8 bytes, not characters: 32 Cyrillic letters take 64 bytes and are
    // rejected.
    if (name.isEmpty() || name.toUtf8().size() > 63 || name.front().isDigit())
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == '_'))
            return false;
    }
    return true;
}

QString CSqlDialect::QuoteIdentifier(const QString& name) {
    if (!IsValidIdentifier(name))
        return QString();
    return '"' + name + '"';
}

QString CSqlDialect::Now() {
    return DateTimeText(QDateTime::currentDateTime());
}

QString CSqlDialect::DateTimeText(const QDateTime& value) {
    return CFieldConvert::DateTimeText(value);
}

QString CSqlDialect::ExpandSchema(const QString& script) const {
    QString out = script;
    out.replace(QStringLiteral("{IDENTITY}"), IdentityColumn());
    out.replace(QStringLiteral("{DATETIME}"), DateTimeType());
    out.replace(QStringLiteral("{BLOB}"), BlobType());
    out.replace(QStringLiteral("{DOUBLE}"), DoubleType());
    // {TEXT_TO_DOUBLE(Column)}: the column read as a number, written exactly as queries write it, so that an
    // index on the expression serves them.
    static const QRegularExpression number(QStringLiteral("\\{TEXT_TO_DOUBLE\\((\\w+)\\)\\}"));
    // Each pass replaces the first remaining placeholder and then searches again from the start,
    // so every occurrence is expanded. For example, "{TEXT_TO_DOUBLE(Amount)}" becomes
    // TextToDouble("Amount").
    for (QRegularExpressionMatch m = number.match(out); m.hasMatch(); m = number.match(out))
        out.replace(m.capturedStart(), m.capturedLength(), TextToDouble(m.captured(1)));
    return out;
}
