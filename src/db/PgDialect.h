#pragma once

#include "db/SqlDialect.h"

// PostgreSQL: a cast of text that is not a number or a date fails the whole query there, so the casts take
// only the leading part that can be converted (like the embedded engine does) and give 0 or NULL otherwise.
class CPgDialect : public CSqlDialect {
public:
    DbEngine Engine() const override { return DbEngine::Postgres; }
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
    QString AsciiLower(const QString& expr) const override;
    QString CodePointTextType() const override { return QStringLiteral("TEXT COLLATE \"C\""); }
    QString TableExistsSql() const override;
    QString ColumnExistsSql() const override;
    QString ListTablesSql() const override;
    QString ListSessionsSql() const override;
    QString SessionHostSql() const override;
    QString KillSessionSql() const override;
    QString ResyncIdentitySql(const QString& table) const override;
    QString CatalogName(const QString& name) const override { return name.toLower(); }
};
