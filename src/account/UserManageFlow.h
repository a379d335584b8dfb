#pragma once

#include "account/UserInfo.h"

#include <QList>
#include <QString>

class CAdoConnection;

// A user of the list in user management, with the number of rights rows he holds.
struct UserRowStruct {
    UserStruct user;
    int rights = 0;
};

// User management and the change of password without widgets: who may do what, the editor's checks, and
// every refusal or failure shown through the prompt. The dialogs only collect the fields.
class CUserManageFlow {
public:
    explicit CUserManageFlow(CAdoConnection* account = nullptr, CAdoConnection* system = nullptr);

    // User management is open to the holders of SETUPUSERINFO (the administrator always).
    bool MayOpen();
    QList<UserRowStruct> Users();
    // Adding, deleting and setting rights are the administrator's; a user may edit himself only.
    bool MayAdd();
    bool MayModify(int id);
    bool MayDelete();
    bool MaySetRights();
    // The editor's OK for USER (id 0: a new user). Both password fields empty keep an existing user's
    // password. The user's ID; 0 when refused or failed, the reason shown.
    int Save(const UserStruct& user, const QString& name, const QString& password, const QString& confirm);
    // Asks, then removes the user's rights and the user in one transaction; true when deleted.
    bool Delete(int id);
    // The change-of-password dialog's OK for user ID (0: the administrator, in the system database).
    bool ChangePassword(int id, const QString& oldPassword, const QString& newPassword,
                        const QString& confirm);

private:
    bool IsAdministrator() const;
    CAdoConnection* m_account;
    CAdoConnection* m_system;
};
