#pragma once

#include "db/AdoTypes.h"

#include <QList>
#include <QString>

class CAdoConnection;

// Schema changes of the archive classes (user tables and user-added columns), written for the engine of one
// connection. Every name that comes from data is checked and quoted here; a name that is not valid gives an
// empty statement list, and the caller fails the operation without running anything.
class CBaseDdl {
public:
    explicit CBaseDdl(CAdoConnection& connection);

    // Quoted as the engine's catalogue holds an unquoted name, so quoted and unquoted uses meet.
    QString Name(const QString& identifier) const;
    // A records table: a valid name beginning with "CN_"; empty otherwise.
    QString Table(const QString& table) const;
    QString ColumnType(int dataType, int width) const;

    QList<SqlStatement> CreateCustomTable(const QString& table) const;
    QList<SqlStatement> DropTable(const QString& table) const;
    QList<SqlStatement> AddColumn(const QString& table, const QString& column, int dataType, int width) const;
    // SQLite has no ALTER COLUMN ... TYPE: the table is rebuilt under the new declaration.
    QList<SqlStatement> WidenColumn(const QString& table, const QString& column, int width) const;
    QList<SqlStatement> DropColumn(const QString& table, const QString& column) const;
    // Moves an identity past the explicit values written into it (PostgreSQL; nothing to do on SQLite).
    bool ResyncIdentity(const QString& table, const QString& column) const;

private:
    QList<SqlStatement> RebuildSqlite(const QString& table, const QString& column, const QString& type) const;
    bool IsPostgres() const;

    CAdoConnection& m_connection;
};
