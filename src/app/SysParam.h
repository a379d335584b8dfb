#pragma once

#include <QString>

class CAdoConnection;

// System parameters (table CN_SysParam of the system database).
class CSysParam {
public:
    explicit CSysParam(CAdoConnection* connection = nullptr);
    QString GetAdminPassword();
    int SetAdminPassword(const QString& stored);
    // The configured backup folder; the backup folder of the server paths when missing or empty.
    QString GetBackupPath();
    int SetBackupPath(const QString& path);

private:
    CAdoConnection* m_connection;
};
