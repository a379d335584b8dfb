#pragma once

#include <QList>
#include <QString>

class CAdoConnection;

// One entry of the login dialog's lists: the text shown and the ID it stands for.
struct LoginItemStruct {
    int id = 0;
    QString text;
};

// What the login dialog does, without widgets: the lists, the memory in "Login.dat" and the password check.
class CLoginFlow {
public:
    explicit CLoginFlow(CAdoConnection* system = nullptr);

    // Open account sets by name, closed ones as "name<year>" when SHOWCLOSED, then "【系统管理】" (ID 0).
    QList<LoginItemStruct> Accounts(bool showClosed);
    // "管理员" (ID 0) followed by the account set's users; only "管理员" for system management or when the
    // account set's database cannot be opened.
    QList<LoginItemStruct> Users(int accountId);
    // The remembered IDs (0 when none).
    static void Remembered(int& accountId, int& userId);
    static void Remember(int accountId, int userId);
    // Checks the password and shows the refusal; true when the dialog may close with these IDs.
    // NOACCOUNTSETS: the account list holds only system management.
    bool Accept(int accountId, int userId, const QString& password, bool noAccountSets);

private:
    CAdoConnection* m_system;
};
