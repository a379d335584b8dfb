#pragma once

#include <QList>
#include <QString>

class CAdoConnection;

// One granted function of a user (a row of CN_ACL).
struct ACLStruct {
    int id = 0;
    int userId = 0;
    int moduleId = 0;
    int subModuleId = 0;
    QString resource;   // KernelResID: '-1' all resources, empty for a function without resources
    double accCtrl = 0; // 0 denies; the note amount limit, -1 unlimited
    int type = 0;
};

// A user whose note amount limit exceeds an amount (quota audit).
struct UserLimitStruct {
    int userId = 0;
    double limit = -1;
    QString resource;
};

// Rights of the current user: rows in the account set (CN_ACL), catalogue in the system database.
class CACLInfo {
public:
    explicit CACLInfo(CAdoConnection* account = nullptr, CAdoConnection* system = nullptr);
    bool HasRight(const QString& moduleKey, const QString& functionKey, const QString& resource = QString());
    bool HasRightByID(int moduleId, int functionId, const QString& resource = QString());
    // The amount limit of a note for the current user; -1 for none.
    double NoteLimit(const QString& noteId);
    int ModuleID(const QString& moduleKey);
    int FunctionID(int moduleId, const QString& functionKey);
    bool SaveRights(int userId, int moduleId, const QList<ACLStruct>& rows);
    QList<ACLStruct> LoadRights(int userId, int moduleId, int type);
    bool DeleteUserRights(int userId);
    // A note amount limit typed by the administrator: a plain number not below 0, or -1 for unlimited. False
    // with ERROR (the refusal to show) for anything else ("5,000", "abc", an empty field).
    static bool ParseLimit(const QString& text, double& limit, QString& error);
    QList<UserLimitStruct> UsersAboveLimit(int moduleId, int functionId, const QString& noteId, double amount,
                                           int excludedUser);

private:
    CAdoConnection* m_account;
    CAdoConnection* m_system;
};

// HasRight of the current user, as every guarded command asks it.
bool HasRight(const QString& moduleKey, const QString& functionKey, const QString& resource = QString());
