#include "account/UserInfo.h"

#include "app/AppState.h"
#include "app/PasswordHash.h"
#include "app/SysParam.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"

CUserInfo::CUserInfo(CAdoConnection* account, CAdoConnection* system)
    : m_account(account ? account : &AccountConnection()), m_system(system ? system : &SystemConnection()) {}

// The table name is one of two constants, never data.
QString CUserInfo::Table() {
    if (m_table.isEmpty())
        m_table = m_account->TableExists("CN_UserInfo") || !m_account->TableExists("UserInfo")
                      ? QStringLiteral("CN_UserInfo")
                      : QStringLiteral("UserInfo");
    return m_table;
}

QString CUserInfo::Encode(const QString& password) {
    return PasswordHash::Hash(password);
}

bool CUserInfo::Matches(const QString& stored, const QString& password) {
    if (stored.startsWith(QLatin1String("$argon2")))
        return PasswordHash::Verify(stored, password);
    return stored == password;
}

QString CUserInfo::UserName(int id) {
    if (id == 0)
        return AdminName();
    return m_account->QueryString("SELECT UserName FROM " + Table() + " WHERE ID=?", {id});
}

int CUserInfo::GetUser(int id, UserStruct& user) {
    CAdoRecordSet rs(m_account);
    if (!rs.Open("SELECT * FROM " + Table() + " WHERE ID=?", {id}) || rs.IsEOF())
        return 1;
    user = UserStruct();
    rs.GetValue("ID", user.id);
    rs.GetValue("UserName", user.userName);
    rs.GetValue("UserPw", user.userPw);
    rs.GetValue("Flag", user.flag);
    return 0;
}

int CUserInfo::CheckPassword(int id, const QString& password) {
    if (id == 0) {
        CSysParam param(m_system);
        const QString stored = param.GetAdminPassword();
        if (!Matches(stored, password))
            return 2;
        if (!stored.isEmpty() && !stored.startsWith(QLatin1String("$argon2")))
            param.SetAdminPassword(Encode(password));
        return 0;
    }
    UserStruct user;
    if (GetUser(id, user) != 0)
        return 2;
    if (!Matches(user.userPw, password))
        return 2;
    // A plain-text password of an older release is replaced by its hash at the first good login.
    if (!user.userPw.isEmpty() && !user.userPw.startsWith(QLatin1String("$argon2")))
        m_account->Execute("UPDATE " + Table() + " SET UserPw=? WHERE ID=?", {Encode(password), id});
    return 0;
}

int CUserInfo::ChangePassword(int id, const QString& oldPassword, const QString& newPassword) {
    if (CheckPassword(id, oldPassword) != 0)
        return 2;
    const QString stored = Encode(newPassword);
    if (!newPassword.isEmpty() && stored.isEmpty())
        return -1;
    if (id == 0)
        return CSysParam(m_system).SetAdminPassword(stored) == 0 ? 0 : -1;
    const QVariant value = stored.isEmpty() ? QVariant() : QVariant(stored);
    return m_account->Execute("UPDATE " + Table() + " SET UserPw=? WHERE ID=?", {value, id}) ? 0 : -1;
}

int CUserInfo::AddUser(const QString& name, const QString& password, int flag) {
    CAdoRecordSet rs(m_account);
    if (!rs.Open("SELECT * FROM " + Table() + " WHERE 1=0") || !rs.AddNew())
        return 0;
    rs.SetValue("UserName", name);
    rs.SetValue("UserPw", Encode(password));
    rs.SetValue("Flag", flag);
    if (!rs.Update())
        return 0;
    int id = 0;
    rs.GetValue("ID", id);
    return id;
}

bool CUserInfo::UpdateUser(int id, const QString& name, const QString* password, int flag) {
    CAdoRecordSet rs(m_account);
    if (!rs.Open("SELECT * FROM " + Table() + " WHERE ID=?", {id}) || rs.IsEOF())
        return false;
    rs.SetValue("UserName", name);
    if (password)
        rs.SetValue("UserPw", Encode(*password));
    rs.SetValue("Flag", flag);
    return rs.Update();
}

bool CUserInfo::DeleteUser(int id) {
    return m_account->Execute("DELETE FROM " + Table() + " WHERE ID=?", {id});
}

QList<UserStruct> CUserInfo::ListUsers() {
    QList<UserStruct> out;
    CAdoRecordSet rs(m_account);
    if (!rs.Open("SELECT * FROM " + Table() + " ORDER BY UserName"))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        UserStruct user;
        rs.GetValue("ID", user.id);
        rs.GetValue("UserName", user.userName);
        rs.GetValue("UserPw", user.userPw);
        rs.GetValue("Flag", user.flag);
        out << user;
    }
    return out;
}

int CUserInfo::FindUser(const QString& name, int excludedId) {
    CAdoRecordSet rs(m_account);
    if (!rs.Open("SELECT ID FROM " + Table() + " WHERE UserName=? ORDER BY ID", {name}))
        return 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int id = 0;
        rs.GetValue("ID", id);
        if (id != excludedId)
            return id;
    }
    return 0;
}
