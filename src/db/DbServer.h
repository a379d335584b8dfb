#pragma once

#include "db/ConnectionText.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class CAdoConnection;

// A backup of a database as the program keeps it (neither engine has a backup catalogue of its own).
// The catalogue is a JSON file "BackupCatalog.json" in BackupFolder() (see CBackupCatalog), keyed by server.
struct DbBackupStruct {
    QString file;
    QString database;
    QDateTime time;
    QString name; // the backup's name ("#@Ne@#..." or "#@Ex@#..." for the program's own backups)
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
    // An empty database (no tables).
    bool CreateEmptyDatabase(const QString& database);
    // Writes a whole backup of DATABASE into FILE (the file is replaced only when the backup succeeded) and
    // records it in the catalogue under NAME.
    bool BackupDatabase(const QString& database, const QString& file, const QString& name = QString());
    // Replaces DATABASE (creating it when missing) by the content of the backup FILE. The copy is proven
    // whole first (the embedded engine's integrity check; every table reads to its end; each of
    // REQUIREDTABLES exists); a bad file leaves DATABASE as it was. The embedded engine replaces the content
    // in one transaction; PostgreSQL restores into a database aside, renames the target out of the way,
    // renames the copy in and then drops the old one, failing while other sessions use DATABASE, as the
    // server's own restore would.
    bool RestoreDatabase(const QString& file, const QString& database, const QStringList& requiredTables = {});
    // Program's own catalogue of backups (what the advanced restore lists).
    void RecordBackup(const DbBackupStruct& backup);
    QList<DbBackupStruct> ListBackups(const QString& database);

    // Templates (made by CSchema::EnsureTemplate). The signature is a file "<name>.sig" beside the template
    // file on the embedded engine and the database's COMMENT on PostgreSQL; empty when there is no template.
    QString TemplateSignature(const QString& templateName);
    // Turns the database BUILT into the template TEMPLATENAME (replacing an older one) signed SIGNATURE.
    bool InstallTemplate(const QString& built, const QString& templateName, const QString& signature);
    static QString TemplateFile(const QString& templateName);
    // Serialises the building of template TEMPLATENAME between processes until the returned guard is released
    // (a lock file on the embedded engine, an advisory lock of the server on PostgreSQL). Null on failure.
    std::shared_ptr<void> LockTemplate(const QString& templateName);

    // The embedded engine's folders: <data>/PavlinData, <data>/PavlinData/Data, <data>/PavlinData/BAK.
    static QString TemplateFolder();
    static QString DataFolder();
    static QString BackupFolder();
    static QString SqliteFile(const QString& database);

    QString LastError() const { return m_error; }
    QString Server() const { return m_server; }

private:
    bool Fail(const QString& error);
    bool Fail(const CAdoConnection& connection);
    bool RunOnMaster(const QString& sql, const QVariantList& params = {});
    QStringList PgConnectArgs(const QString& database) const;
    bool VerifyRestored(const QString& database, const QStringList& requiredTables, QString* error);
    bool SwapIn(const QString& aside, const QString& database);

    QString m_server;
    QString m_user;
    QString m_password;
    bool m_integrated;
    QString m_error;
};
