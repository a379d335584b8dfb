/*
 * Wraps a server handle, built from the server configuration, for backing up, restoring, creating
 * and dropping account-set databases, and reads the backup history from the system database. Each
 * server operation clears m_error first and, on failure, copies the server's LastError into it for
 * the caller's message. The two marker strings prefix backup names: Backup uses the new marker,
 * while export and copy use the export marker. ListServerBackups keeps only backups whose name
 * carries one of the two.
 */
#include "account/DataBaseInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/Schema.h"

#include <QFileInfo>

const QString CDataBaseInfo::kNewMarker = QStringLiteral("#@Ne@#");
const QString CDataBaseInfo::kExportMarker = QStringLiteral("#@Ex@#");

// Delegates with the current server configuration from the application state.
CDataBaseInfo::CDataBaseInfo(CAdoConnection* system)
    : CDataBaseInfo(CAppState::Instance().serverConfig, system) {}

// A null SYSTEM means the shared system connection.
CDataBaseInfo::CDataBaseInfo(const ServerConfigStruct& config, CAdoConnection* system)
    : m_server(config.server, config.user, config.password, config.Integrated()),
      m_system(system ? system : &SystemConnection()) {}

bool CDataBaseInfo::BackupDatabase(const QString& database, const QString& file, const QString& backupName) {
    m_error.clear();
    if (m_server.BackupDatabase(database, file, backupName))
        return true;
    m_error = m_server.LastError();
    return false;
}

bool CDataBaseInfo::RestoreDatabase(const QString& database, const QString& file) {
    m_error.clear();
    // Only a whole account set may replace one: the rights table marks it (the system database lacks it).
    if (m_server.RestoreDatabase(file, database, {QStringLiteral("CN_ACL")}))
        return true;
    m_error = m_server.LastError();
    return false;
}

bool CDataBaseInfo::RestoreAsNew(const QString& database, const QString& file) {
    m_error.clear();
    // An existing database is refused before any restore starts, so import and copy never replace
    // one; the message names the database.
    if (m_server.DatabaseExists(database)) {
        m_error = QStringLiteral("Database \"%1\" already exists.").arg(database);
        return false;
    }
    return RestoreDatabase(database, file);
}

bool CDataBaseInfo::DatabaseExists(const QString& database) {
    return m_server.DatabaseExists(database);
}

bool CDataBaseInfo::CreateFromTemplate(const QString& database) {
    m_error.clear();
    // The account template is made sure of first, with EnsureTemplate writing its own error, and
    // the new database is then created from that template.
    if (!CSchema::EnsureTemplate(CSchema::Account, m_server, &m_error))
        return false;
    if (m_server.CreateDatabase(database, CSchema::TemplateName(CSchema::Account)))
        return true;
    m_error = m_server.LastError();
    return false;
}

bool CDataBaseInfo::DropDatabase(const QString& database) {
    m_error.clear();
    if (m_server.DropDatabase(database))
        return true;
    m_error = m_server.LastError();
    return false;
}

QList<BakHistoryStruct> CDataBaseInfo::ListBackupHistory(int acctId) {
    QList<BakHistoryStruct> out;
    CAdoRecordSet rs(m_system);
    // An acctId of 0 lists the history of every account set.
    const bool ok = acctId == 0 ? rs.Open("SELECT * FROM CN_BakHistory ORDER BY ID")
                                : rs.Open("SELECT * FROM CN_BakHistory WHERE AcctID=? ORDER BY ID", {acctId});
    if (!ok) {
        // A failed query gives an empty list, with the reason in m_error.
        m_error = rs.ErrorText();
        return out;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
        BakHistoryStruct row;
        rs.GetValue("ID", row.id);
        rs.GetValue("AcctID", row.acctId);
        rs.GetValue("AcctName", row.acctName);
        rs.GetValue("BakTime", row.bakTime);
        rs.GetValue("BakPath", row.bakPath);
        rs.GetValue("BakName", row.bakName);
        out << row;
    }
    return out;
}

QList<BakHistoryStruct> CDataBaseInfo::ListReadableBackups(int acctId) {
    QList<BakHistoryStruct> out;
    for (const BakHistoryStruct& h : ListBackupHistory(acctId)) {
        // Rows whose file can no longer be read from this machine are left out.
        if (QFileInfo(h.bakPath).isReadable())
            out << h;
    }
    return out;
}

QList<DbBackupStruct> CDataBaseInfo::ListServerBackups(const QString& database) {
    QList<DbBackupStruct> out;
    for (const DbBackupStruct& b : m_server.ListBackups(database)) {
        // A backup whose file is gone (the scratch copy of an export, a file moved away) cannot be restored.
        if ((b.name.startsWith(kExportMarker) || b.name.startsWith(kNewMarker)) && QFileInfo::exists(b.file))
            out << b;
    }
    return out;
}
