#pragma once

#include "db/ConnectionText.h"

#include <QDateTime>
#include <QString>
#include <memory>

// What differs between the engines, in one place. Everything else writes SQL that both engines run.
class CSqlDialect {
public:
    virtual ~CSqlDialect() = default;
    static std::unique_ptr<CSqlDialect> Create(DbEngine engine);

    virtual DbEngine Engine() const = 0;
    // Column types for schema scripts.
    virtual QString IdentityColumn() const = 0; // "ID" integer identity primary key (type part only)
    virtual QString DateTimeType() const = 0;
    virtual QString BlobType() const = 0;
    virtual QString DoubleType() const { return "DOUBLE PRECISION"; }
    // Casts that never fail: empty or non-numeric text gives 0 (or NULL for dates).
    virtual QString CastInt(const QString& expr) const = 0;
    virtual QString CastFloat(const QString& expr) const = 0;
    virtual QString CastDateTime(const QString& expr) const = 0;
    virtual QString CastDate(const QString& expr) const = 0;
    // Conversions of stored text values (the parts of print records) that give NULL for NULL, empty and
    // malformed text, the same on both engines. Integers: optional sign and 1 to 18 digits; numbers: optional
    // sign, digits with an optional fraction, at most 30 characters; date-times: "YYYY-MM-DD" or
    // "YYYY-MM-DD HH:MM:SS" naming a real day and time. Spaces around the value are ignored.
    virtual QString TextToBigInt(const QString& expr) const = 0;
    virtual QString TextToDouble(const QString& expr) const = 0;
    virtual QString TextToDateTime(const QString& expr) const = 0;
    // EXPR with ASCII letters lower-cased and nothing else changed.
    virtual QString AsciiLower(const QString& expr) const = 0;
    // A text column that compares and sorts by code point.
    virtual QString CodePointTextType() const { return QStringLiteral("TEXT"); }
    // Starts a transaction that takes no write lock until it writes to a shared table.
    virtual QString BeginReadSql() const { return QStringLiteral("BEGIN"); }
    // "LIMIT n" clause.
    QString Limit(int n) const { return QString(" LIMIT %1").arg(n); }
    // SQL answering one row per table named ? (bound parameter) / per column ? of table ?.
    virtual QString TableExistsSql() const = 0;
    virtual QString ColumnExistsSql() const = 0;
    virtual QString ListTablesSql() const = 0;
    // Server sessions (PostgreSQL only; the embedded engine's only session is this process): the other
    // sessions on database ?, the host name of session ?, ending session ?. Empty where the engine has none.
    virtual QString ListSessionsSql() const { return QString(); }
    virtual QString SessionHostSql() const { return QString(); }
    virtual QString KillSessionSql() const { return QString(); }
    // One row when column ? of table ? is the engine's own row number (SQLite's INTEGER PRIMARY KEY), whose
    // new value the driver reports without a query; empty where there is no such thing.
    virtual QString RowIdColumnSql() const { return QString(); }
    // Moves the identity of TABLE (a checked name) past its highest ID after rows were inserted with explicit
    // IDs; empty where the engine does that itself.
    virtual QString ResyncIdentitySql(const QString& table) const {
        Q_UNUSED(table);
        return QString();
    }
    // Starts a write transaction (the embedded engine takes its write lock at once).
    virtual QString BeginSql() const { return QStringLiteral("BEGIN"); }
    // Name as the engine reports it in its catalogue (PostgreSQL folds unquoted names to lower case).
    virtual QString CatalogName(const QString& name) const = 0;

    // An identifier that comes from data: only letters (any script), digits and '_', not starting with a
    // digit, at most 63 bytes in UTF-8.
    static bool IsValidIdentifier(const QString& name);
    // Checked and double-quoted; empty when the name is not valid.
    static QString QuoteIdentifier(const QString& name);

    // The program's clock is the only clock: the value to bind for "now".
    static QString Now();
    static QString DateTimeText(const QDateTime& value); // "yyyy-MM-dd HH:mm:ss"

    // Expands the placeholders of a schema script: {IDENTITY}, {DATETIME}, {BLOB}, {DOUBLE}.
    QString ExpandSchema(const QString& script) const;
};
