#pragma once

#include "db/DbServer.h"

// The program's own list of the backups it made (neither engine keeps one it could read): a JSON file
// "BackupCatalog.json" in the embedded engine's backup folder, one entry per backup with the server it was
// made on, the database, the backup name, the file and the time. Written whole through a temporary file.
class CBackupCatalog {
public:
    static QString File();
    static bool Add(const QString& server, const DbBackupStruct& backup);
    // Backups of DATABASE on SERVER, oldest first.
    static QList<DbBackupStruct> List(const QString& server, const QString& database);
    // Servers are compared without letter case and surrounding blanks.
    static QString ServerKey(const QString& server);
};
