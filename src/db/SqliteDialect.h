/*
 * Supplies the SQLite forms of the dialect's types, casts, catalogue queries and transaction
 * starts. Methods declared here without bodies return SQL text built from SQLite's own functions
 * and catalogue tables.
 */
#pragma once

#include "db/SqlDialect.h"

// The embedded engine: dates are text "yyyy-MM-dd HH:mm:ss"; casts never fail there by nature.
class CSqliteDialect : public CSqlDialect {
public:
    DbEngine Engine() const override { return DbEngine::Sqlite; }
    QString IdentityColumn() const override;
    QString DateTimeType() const override;
    QString BlobType() const override;
    QString CastInt(const QString& expr) const override;
    QString CastFloat(const QString& expr) const override;
    QString CastDateTime(const QString& expr) const override;
    QString CastDate(const QString& expr) const override;
    QString TextToBigInt(const QString& expr) const override;
    QString TextToDouble(const QString& expr) const override;
    QString TextToDateTime(const QString& expr) const override;
    // SQLite's built-in lower() changes only ASCII letters.
    QString AsciiLower(const QString& expr) const override { return QStringLiteral("lower(%1)").arg(expr); }
    // DEFERRED takes no lock until the transaction first reads or writes.
    QString BeginReadSql() const override { return QStringLiteral("BEGIN DEFERRED"); }
    QString TableExistsSql() const override;
    QString ColumnExistsSql() const override;
    QString ListTablesSql() const override;
    QString RowIdColumnSql() const override;
    // IMMEDIATE takes the write lock at BEGIN, so a competing writer is met there rather than
    // partway through the transaction.
    QString BeginSql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    // SQLite keeps names as written, so the name comes back unchanged.
    QString CatalogName(const QString& name) const override { return name; }
};
