#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class CAdoConnection;

// A row of CN_MControl: a workstation logged into an account set.
struct MControlStruct {
    int id = 0;
    QString hostName;
    int accountId = 0;
    int userId = 0;
    QDateTime loginTime;
    int moduleId = 0;
    int subModuleId = 0;
};

// The workstation registry in the system database.
class CMCInfo {
public:
    explicit CMCInfo(CAdoConnection* system = nullptr);
    // One row per host: overwritten when the host logs in again.
    bool Register(const QString& host, int accountId, int userId);
    // The user registered for HOST in the account set; -1 when none.
    int UserOnHost(const QString& host, int accountId);
    bool Unregister(const QString& host);
    QList<MControlStruct> ListWorkstations();

private:
    CAdoConnection* m_system;
};
