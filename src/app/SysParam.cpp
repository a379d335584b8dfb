/*
 * Reads and writes two named rows of CN_SysParam through the system connection: the administrator
 * password and the backup path. Each setter first checks whether its row exists, then updates it
 * or inserts it with its description. Both return 0 on success and -1 when Execute fails.
 */
#include "app/SysParam.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

// A null pointer falls back to the shared system connection.
CSysParam::CSysParam(CAdoConnection* connection)
    : m_connection(connection ? connection : &SystemConnection()) {}

QString CSysParam::GetAdminPassword() {
    return m_connection->QueryString("SELECT ParaValue FROM CN_SysParam WHERE ParaName='AdminPW'");
}

// STORED is written exactly as given; no hashing happens here.
int CSysParam::SetAdminPassword(const QString& stored) {
    // An update of a missing row changes nothing: the row is added, or the new password would be lost
    // while the change reports success.
    if (m_connection->HasRows("SELECT ID FROM CN_SysParam WHERE ParaName='AdminPW'"))
        return m_connection->Execute("UPDATE CN_SysParam SET ParaValue =? WHERE ParaName='AdminPW'", {stored})
                   ? 0
                   : -1;
    return m_connection->Execute(
               "INSERT INTO CN_SysParam(ParaName,ParaValue,PF) VALUES('AdminPW', ?, '系统管理员密码')", {stored})
               ? 0
               : -1;
}

QString CSysParam::GetBackupPath() {
    const QString path =
        m_connection->QueryString("SELECT ParaValue FROM CN_SysParam WHERE ParaName='BkPath'");
    // The fallback comes from the server paths that LoadServerPaths fills in at start-up.
    return path.isEmpty() ? CAppState::Instance().serverPaths.backupFolder : path;
}

int CSysParam::SetBackupPath(const QString& path) {
    // An empty path is written as a null value rather than an empty string.
    const QVariant value = path.isEmpty() ? QVariant() : QVariant(path);
    if (m_connection->HasRows("SELECT ID FROM CN_SysParam WHERE ParaName='BkPath'"))
        return m_connection->Execute("UPDATE CN_SysParam SET ParaValue=? WHERE ParaName='BkPath'", {value})
                   ? 0
                   : -1;
    return m_connection->Execute(
               "INSERT INTO CN_SysParam(ParaName,ParaValue,PF) VALUES('BkPath', ?, '账套备份路径')", {value})
               ? 0
               : -1;
}
