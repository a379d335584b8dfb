/*
 * Supplies the login dialog's lists, its remembered choice and its password check, reading account
 * sets through CAccountInfo and users through CUserInfo. Users opens the chosen account set's
 * database on a local connection just long enough to list it. Accept opens it again to check the
 * password, and only on success writes the IDs to Login.Dat for Remembered. ID 0 stands for system
 * management in the account list and for the administrator in the user list.
 */
#include "account/LoginFlow.h"

#include "account/AccountInfo.h"
#include "account/UserInfo.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"

CLoginFlow::CLoginFlow(CAdoConnection* system) : m_system(system ? system : &SystemConnection()) {}

QList<LoginItemStruct> CLoginFlow::Accounts(bool showClosed) {
    QList<LoginItemStruct> items;
    for (const AccountStruct& a : CAccountInfo(m_system).ListAccounts()) {
        if (a.haveClose == 0)
            items << LoginItemStruct{a.id, a.acctName};
        else if (showClosed)
            items << LoginItemStruct{a.id, QString("%1<%2>").arg(a.acctName).arg(a.acctYear)};
    }
    // System management is appended last in every case, so the list is never empty, even with no
    // account sets.
    items << LoginItemStruct{0, "【系统管理】"};
    return items;
}

QList<LoginItemStruct> CLoginFlow::Users(int accountId) {
    QList<LoginItemStruct> items{{0, "管理员"}};
    if (accountId == 0)
        return items;
    CAdoConnection account;
    if (!CAccountInfo(m_system).OpenAccountDatabase(accountId, account))
        return items;
    for (const UserStruct& u : CUserInfo(&account, m_system).ListUsers())
        items << LoginItemStruct{u.id, u.userName};
    account.Close();
    return items;
}

void CLoginFlow::Remembered(int& accountId, int& userId) {
    // A missing file or key reads as 0, which the lists take as system management and the
    // administrator.
    CIniFile ini(CAppPaths::ConfigFile("Login.Dat"));
    ini.Load();
    accountId = ini.GetInt("Login", "AccountID", 0);
    userId = ini.GetInt("Login", "UserID", 0);
}

void CLoginFlow::Remember(int accountId, int userId) {
    CIniFile ini(CAppPaths::ConfigFile("Login.Dat"));
    ini.Load();
    ini.SetInt("Login", "AccountID", accountId);
    ini.SetInt("Login", "UserID", userId);
    ini.Save();
}

bool CLoginFlow::Accept(int accountId, int userId, const QString& password, bool noAccountSets) {
    if (accountId == 0) {
        // For the administrator both of CUserInfo's connections are the system connection, where
        // his password is kept.
        if (CUserInfo(m_system, m_system).CheckPassword(0, password) == 0)
            return true;
        Prompt().Message(noAccountSets ? "管理员密码错误！初始密码为空" : "管理员密码错误！");
        return false;
    }
    CAdoConnection account;
    const bool open = CAccountInfo(m_system).OpenAccountDatabase(accountId, account);
    // A database that cannot be opened gets the same refusal as a wrong password.
    if (!open || CUserInfo(&account, m_system).CheckPassword(userId, password) != 0) {
        Prompt().Message("用户名或密码错误！");
        return false;
    }
    account.Close();
    // Only an account-set login is remembered; system management returns earlier and leaves
    // Login.Dat as it was.
    Remember(accountId, userId);
    return true;
}
