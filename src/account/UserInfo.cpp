/*
 * Reads and writes the users of one account set on the account connection. The administrator (ID
 * 0) is handled through CSysParam on the system connection instead of a table row. Passwords pass
 * through Encode before every write and through Matches on every check, which accepts both hashes
 * and plain text. A successful check rewrites a plain-text password as its hash. Each write method
 * clears m_error first and fills it on failure, for LastError.
 */
#include "account/UserInfo.h"

#include "app/AppState.h"
#include "app/PasswordHash.h"
#include "app/SysParam.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/RowReader.h"

CUserInfo::CUserInfo(CAdoConnection* account, CAdoConnection* system)
    : m_account(account ? account : &AccountConnection()), m_system(system ? system : &SystemConnection()) {}

QString CUserInfo::TableOf(CAdoConnection& account) {
    // CN_UserInfo wins when it exists and is also the answer when neither table exists; UserInfo
    // only when it alone exists.
    return account.TableExists("CN_UserInfo") || !account.TableExists("UserInfo") ? QStringLiteral("CN_UserInfo")
                                                                                     : QStringLiteral("UserInfo");
}

// The table name is one of two constants, never data.
QString CUserInfo::Table() {
    // An empty cache means the name is not looked up yet; TableOf costs up to two existence
    // checks, so it runs once per object.
    if (m_table.isEmpty())
        m_table = TableOf(*m_account);
    return m_table;
}

bool CUserInfo::Encode(const QString& password, QString& stored) {
    return PasswordHash::Hash(password, stored);
}

bool CUserInfo::Matches(const QString& stored, const QString& password) {
    if (PasswordHash::IsHash(stored))
        return PasswordHash::Verify(stored, password);
    // In the plain-text case an empty stored password matches only an empty entry.
    return stored == password;
}

bool CUserInfo::EncodeOrFail(const QString& password, QString& stored) {
    if (Encode(password, stored))
        return true;
    m_error = QStringLiteral("无法计算密码的散列值。");
    return false;
}

namespace {
UserStruct userOf(const CAdoRecordSet& rs) {
    UserStruct user;
    rs.GetValue("ID", user.id);
    rs.GetValue("UserName", user.userName);
    rs.GetValue("UserPw", user.userPw);
    rs.GetValue("Flag", user.flag);
    return user;
}
} // namespace

QString CUserInfo::UserName(int id) {
    if (id == 0)
        return AdminName();
    return m_account->QueryString("SELECT UserName FROM " + Table() + " WHERE ID=?", {id});
}

int CUserInfo::GetUser(int id, UserStruct& user) {
    const QList<UserStruct> found = ReadRows(m_account, "SELECT * FROM " + Table() + " WHERE ID=?", {id}, userOf);
    if (found.isEmpty())
        return 1;
    user = found.first();
    return 0;
}

// A missing user also gives 2, so callers cannot tell an unknown ID from a wrong password.
int CUserInfo::CheckPassword(int id, const QString& password) {
    QString stored;
    if (id == 0) {
        CSysParam param(m_system);
        stored = param.GetAdminPassword();
        if (!Matches(stored, password))
            return 2;
        // A plain-text password of an older release is replaced by its hash at the first good login; when no
        // hash can be made it stays as it was.
        QString hash;
        // An empty stored password stays empty, so an administrator without a password is not
        // given a hash of the empty string.
        if (!stored.isEmpty() && !PasswordHash::IsHash(stored) && Encode(password, hash))
            param.SetAdminPassword(hash);
        return 0;
    }
    UserStruct user;
    if (GetUser(id, user) != 0 || !Matches(user.userPw, password))
        return 2;
    QString hash;
    // The login succeeds whether or not this rewrite is written; only a non-empty plain-text
    // password is rehashed.
    if (!user.userPw.isEmpty() && !PasswordHash::IsHash(user.userPw) && Encode(password, hash))
        m_account->Execute("UPDATE " + Table() + " SET UserPw=? WHERE ID=?", {hash, id});
    return 0;
}

int CUserInfo::ChangePassword(int id, const QString& oldPassword, const QString& newPassword) {
    m_error.clear();
    if (CheckPassword(id, oldPassword) != 0)
        return 2;
    QString stored;
    if (!EncodeOrFail(newPassword, stored))
        return -1;
    if (id == 0) {
        if (CSysParam(m_system).SetAdminPassword(stored) == 0)
            return 0;
        m_error = m_system->ErrorText();
        return -1;
    }
    // An empty stored form is written as a null value rather than an empty string.
    const QVariant value = stored.isEmpty() ? QVariant() : QVariant(stored);
    // An update that finds no row (the user was deleted meanwhile) changed nothing: not a success.
    if (m_account->HasRows("SELECT ID FROM " + Table() + " WHERE ID=?", {id}) &&
        m_account->Execute("UPDATE " + Table() + " SET UserPw=? WHERE ID=?", {value, id}))
        return 0;
    m_error = m_account->ErrorText();
    return -1;
}

int CUserInfo::AddUser(const QString& name, const QString& password, int flag) {
    m_error.clear();
    QString stored;
    if (!EncodeOrFail(password, stored))
        return 0;
    CAdoRecordSet rs(m_account);
    // WHERE 1=0 opens the table's columns without rows, only to append one.
    if (!rs.Open("SELECT * FROM " + Table() + " WHERE 1=0") || !rs.AddNew()) {
        m_error = rs.ErrorText();
        return 0;
    }
    rs.SetValue("UserName", name);
    rs.SetValue("UserPw", stored);
    rs.SetValue("Flag", flag);
    if (!rs.Update()) {
        m_error = rs.ErrorText();
        return 0;
    }
    int id = 0;
    // The new ID is read back from the appended record after Update; callers take 0 as failure.
    rs.GetValue("ID", id);
    return id;
}

bool CUserInfo::UpdateUser(int id, const QString& name, const QString* password, int flag) {
    m_error.clear();
    QString stored;
    if (password && !EncodeOrFail(*password, stored))
        return false;
    CAdoRecordSet rs(m_account);
    if (!rs.Open("SELECT * FROM " + Table() + " WHERE ID=?", {id}) || rs.IsEOF()) {
        // An open record set without a row means the user is gone; otherwise the open itself
        // failed and its error is kept.
        m_error = rs.IsOpen() ? QStringLiteral("用户已不存在。") : rs.ErrorText();
        return false;
    }
    rs.SetValue("UserName", name);
    if (password)
        rs.SetValue("UserPw", stored);
    rs.SetValue("Flag", flag);
    if (!rs.Update()) {
        m_error = rs.ErrorText();
        return false;
    }
    return true;
}

bool CUserInfo::DeleteUser(int id) {
    m_error.clear();
    // The user and his rights go together: rights left behind would pass to a later user of the same ID.
    if (m_account->ExecuteBatch({SqlStatement("DELETE FROM CN_ACL WHERE UserID=?", {id}),
                                 SqlStatement("DELETE FROM " + Table() + " WHERE ID=?", {id})}))
        return true;
    m_error = m_account->ErrorText();
    return false;
}

QList<UserStruct> CUserInfo::ListUsers() {
    return ReadRows(m_account, "SELECT * FROM " + Table() + " ORDER BY UserName", {}, userOf);
}

int CUserInfo::FindUser(const QString& name, int excludedId) {
    const QList<int> ids = ReadRows(m_account, "SELECT ID FROM " + Table() + " WHERE UserName=? ORDER BY ID", {name},
                                    [](const CAdoRecordSet& rs) {
                                        int id = 0;
                                        rs.GetValue("ID", id);
                                        return id;
                                    });
    // Rows come sorted by ID, so the lowest matching ID other than EXCLUDEDID is returned; passing
    // a user's own ID lets him keep his name.
    for (int id : ids) {
        if (id != excludedId)
            return id;
    }
    return 0;
}
