#pragma once

#include <QList>
#include <QString>

class CAdoConnection;

// A user of an account set (CN_UserInfo; the table UserInfo in databases of older releases).
struct UserStruct {
    int id = 0;
    QString userName;
    QString userPw; // as stored: a salted one-way hash (plain text only in rows of older releases)
    int flag = 0;
};

// Users of one account set. The administrator is user 0, not a row: his password is "AdminPW" of the
// system database.
class CUserInfo {
public:
    explicit CUserInfo(CAdoConnection* account = nullptr, CAdoConnection* system = nullptr);

    static QString AdminName() { return QStringLiteral("系统管理员"); }
    QString UserName(int id);
    // 0 found, 1 missing.
    int GetUser(int id, UserStruct& user);
    // 0 when PASSWORD matches (exactly, letter case included), 2 when not.
    int CheckPassword(int id, const QString& password);
    // 0 done, 2 the old password does not match, -1 the write failed.
    int ChangePassword(int id, const QString& oldPassword, const QString& newPassword);
    // The new user's ID; 0 on failure.
    int AddUser(const QString& name, const QString& password, int flag = 0);
    // PASSWORD null keeps the stored one.
    bool UpdateUser(int id, const QString& name, const QString* password, int flag);
    // Removes the user and his rights rows in one transaction.
    bool DeleteUser(int id);
    QList<UserStruct> ListUsers();
    // The first user named NAME other than EXCLUDEDID; 0 when none.
    int FindUser(const QString& name, int excludedId = 0);

    // Stored form of a password (false when it cannot be computed: nothing may be written then), and
    // whether PASSWORD matches a stored value (older releases kept plain text, compared exactly).
    static bool Encode(const QString& password, QString& stored);
    static bool Matches(const QString& stored, const QString& password);
    // The user table of ACCOUNT: CN_UserInfo, or UserInfo in a database of an older release that lacks it.
    static QString TableOf(CAdoConnection& account);
    // Why the last write failed.
    QString LastError() const { return m_error; }

private:
    QString Table();
    bool EncodeOrFail(const QString& password, QString& stored);
    QString m_error;
    CAdoConnection* m_account;
    CAdoConnection* m_system;
    QString m_table;
};
