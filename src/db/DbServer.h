#pragma once

#include "db/ConnectionText.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class CAdoConnection;

// A backup of a database as the program keeps it (neither engine has a backup catalogue of its own).
struct DbBackupStruct {
    QString file;
    QString database;
    QDateTime time;
};

// Server-wide operations on databases, for the server named in a configuration.
//   embedded engine: each database is "<data folder>/PavlinData/Data/<name>.db"; templates are files in
//                    "<data folder>/PavlinData"; backups use SQLite's online backup API.
//   PostgreSQL:      databases of the server; templates are databases created from the program's scripts;
//                    backups run pg_dump -Fc / pg_restore with argument lists.
class CDbServer {
public:
    CDbServer(const QString& server, const QString& user, const QString& password, bool integrated = false);

    DbEngine Engine() const;
    // Opens the maintenance database ("master" in the server's terms).
    bool OpenMaster(CAdoConnection& connection) const;
    // Opens DATABASE with this server's credentials.
    bool OpenDatabase(CAdoConnection& connection, const QString& database) const;

    bool DatabaseExists(const QString& database);
    QStringList ListDatabases();
    // Creates DATABASE as a copy of TEMPLATENAME (a template made by CSchema::EnsureTemplate).
    bool CreateDatabase(const QString& database, const QString& templateName);
    bool DropDatabase(const QString& database);
    // Writes a whole backup of DATABASE into FILE (the file is replaced).
    bool BackupDatabase(const QString& database, const QString& file);
    // Replaces DATABASE (creating it when missing) by the content of the backup FILE.
    bool RestoreDatabase(const QString& file, const QString& database);
    // Program's own catalogue of backups (what the advanced restore lists).
    void RecordBackup(const DbBackupStruct& backup);
    QList<DbBackupStruct> ListBackups(const QString& database);

    // The embedded engine's folders: <data>/PavlinData, <data>/PavlinData/Data, <data>/PavlinData/BAK.
    static QString TemplateFolder();
    static QString DataFolder();
    static QString BackupFolder();
    static QString SqliteFile(const QString& database);

    QString LastError() const { return m_error; }
    QString Server() const { return m_server; }

private:
    QString m_server;
    QString m_user;
    QString m_password;
    bool m_integrated;
    QString m_error;
};
