#pragma once

#include "app/ServerConfig.h"
#include "db/DbServer.h"

#include <QDateTime>
#include <QList>
#include <QString>

class CAdoConnection;

// A row of CN_BakHistory.
struct BakHistoryStruct {
    int id = 0;
    int acctId = 0;
    QString acctName;
    QDateTime bakTime;
    QString bakPath;
    QString bakName;
};

// Server-side database operations for account sets, on the configured server. Backups and restores go
// through the engine's own means (see CDbServer); the server's "backup catalogue" is the program's own.
class CDataBaseInfo {
public:
    static const QString kNewMarker;    // "#@Ne@#": backups made with the backup command
    static const QString kExportMarker; // "#@Ex@#": backups made while exporting or copying

    explicit CDataBaseInfo(CAdoConnection* system = nullptr);
    explicit CDataBaseInfo(const ServerConfigStruct& config, CAdoConnection* system = nullptr);

    bool BackupDatabase(const QString& database, const QString& file, const QString& backupName);
    // Over an existing database.
    bool RestoreDatabase(const QString& database, const QString& file);
    // Into a database that does not exist yet.
    bool RestoreAsNew(const QString& database, const QString& file);
    bool DatabaseExists(const QString& database);
    // A new account-set database from the account-set template.
    bool CreateFromTemplate(const QString& database);
    bool DropDatabase(const QString& database);
    // All rows (ACCTID 0) or those of one account set.
    QList<BakHistoryStruct> ListBackupHistory(int acctId = 0);
    // The backup history of one account set as "恢复" offers it: only backups whose file this workstation can
    // read (on PostgreSQL each workstation writes its backups into its own backup folder).
    QList<BakHistoryStruct> ListReadableBackups(int acctId);
    // The program's own backups of DATABASE whose files still exist, oldest first.
    QList<DbBackupStruct> ListServerBackups(const QString& database);
    QString ErrorText() const { return m_error; }
    CDbServer& Server() { return m_server; }

private:
    CDbServer m_server;
    CAdoConnection* m_system;
    QString m_error;
};
