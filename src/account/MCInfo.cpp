/*
 * Keeps one row per workstation host in CN_MControl of the system database. Register writes that
 * row at login. UserOnHost reads who is logged into an account set from a host. Unregister removes
 * the host's row together with its CN_MControlSub rows. ListWorkstations reads every row, sorted
 * by host name.
 */
#include "account/MCInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/RowReader.h"

CMCInfo::CMCInfo(CAdoConnection* system) : m_system(system ? system : &SystemConnection()) {}

bool CMCInfo::Register(const QString& host, int accountId, int userId) {
    CAdoRecordSet rs(m_system);
    if (!rs.Open("SELECT * FROM CN_MControl WHERE HostName=?", {host}))
        return false;
    // With no row for the host a new one is appended; otherwise the existing row is overwritten,
    // so LoginTime holds the latest login.
    if (rs.IsEOF() && !rs.AddNew())
        return false;
    rs.SetValue("HostName", host);
    rs.SetValue("AccountID", accountId);
    rs.SetValue("UserID", userId);
    rs.SetValue("LoginTime", QDateTime::currentDateTime());
    return rs.Update();
}

int CMCInfo::UserOnHost(const QString& host, int accountId) {
    CAdoRecordSet rs(m_system);
    // -1 covers a failed query as well as a host that is registered for another account set or not
    // at all.
    if (!rs.Open("SELECT UserID FROM CN_MControl WHERE HostName=? AND AccountID=?", {host, accountId}) ||
        rs.IsEOF())
        return -1;
    int user = -1;
    rs.GetValue("UserID", user);
    return user;
}

bool CMCInfo::Unregister(const QString& host) {
    // Both deletes go in one batch, so the host's sub-rows are removed together with its main row.
    return m_system->ExecuteBatch(QList<SqlStatement>{
        SqlStatement("DELETE FROM CN_MControl WHERE HostName=?", {host}),
        SqlStatement("DELETE FROM CN_MControlSub WHERE HostName=?", {host}),
    });
}

QList<MControlStruct> CMCInfo::ListWorkstations() {
    return ReadRows(m_system, "SELECT * FROM CN_MControl ORDER BY HostName ASC", {},
                    [](const CAdoRecordSet& rs) {
                        MControlStruct row;
                        rs.GetValue("ID", row.id);
                        rs.GetValue("HostName", row.hostName);
                        rs.GetValue("AccountID", row.accountId);
                        rs.GetValue("UserID", row.userId);
                        rs.GetValue("LoginTime", row.loginTime);
                        rs.GetValue("ModuleID", row.moduleId);
                        rs.GetValue("SubModuleID", row.subModuleId);
                        return row;
                    });
}
