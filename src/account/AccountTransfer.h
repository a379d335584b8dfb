#pragma once

#include "account/AccountStruct.h"

#include <QString>

class CAdoConnection;

// Backups, restores, export, import and copies of account sets. Every file the server reads goes through
// one scratch copy in the user's private folder, so the user's own file is never changed.
class CAccountTransfer {
public:
    // The longest backup name the history row holds beside its marker.
    static constexpr int kMaxBackupName = 94;

    explicit CAccountTransfer(CAdoConnection* system = nullptr);

    // The scratch copy in the private folder; empty when that folder fails its check.
    static QString ScratchFile();
    // Export and import need the server to reach the file: on the embedded engine that is this machine;
    // PostgreSQL's dump and restore tools run here and stream the data over the connection.
    static bool FileOperationsAllowed();
    // "%s.PV6" unless the name ends in ".PV6" already.
    static QString WithExportSuffix(const QString& file);

    // 0 done, else failed. FILE receives the backup file.
    int Backup(int id, const QString& backupName, QString* file = nullptr);
    // 0 done, -1 declined by the user, else failed; every message is shown here.
    int Restore(int id, const QString& backupFile);
    int Export(int id, const QString& file);
    int Import(const QString& file, int* newId);
    // The new account set's ID, -1 on failure.
    int Copy(int sourceId, AccountStruct& account);

private:
    // False, with the refusal shown, when the private scratch folder fails its check.
    static bool ScratchReady();
    bool PrepareScratch(const QString& source, const QString& copyFailedText);
    static QString MismatchText(const AccountStruct& incoming, const AccountStruct& existing);
    CAdoConnection* m_system;
};
