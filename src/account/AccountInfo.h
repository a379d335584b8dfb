#pragma once

#include "account/AccountStruct.h"

#include <QList>
#include <QString>

class CAdoConnection;

// The account sets of the system database (CN_Account) and what is done to them as a whole.
class CAccountInfo {
public:
    explicit CAccountInfo(CAdoConnection* system = nullptr);

    // The refusal of an account set's name and year text when either is empty; empty when both are given.
    static QString FieldsRefusal(const QString& name, const QString& year);
    // "Pavlin_%.3d_%d".
    static QString DatabaseNameOf(int id, int year);
    // 0 found, 1 not.
    int GetAccount(int id, AccountStruct& account);
    QString DatabaseName(int id);
    QString AccountName(int id);
    int AccountYear(int id);
    QList<AccountStruct> ListAccounts();
    QList<int> ListAccountIDs();
    // The open account set named NAME; 0 when none.
    int FindOpenAccount(const QString& name);

    // 0 created, 1 the database could not be made, 2 the name exists. Sets ACCOUNT's id and number.
    int CreateAccount(AccountStruct& account);
    // 0 done, 1 no such row, 2 the name is used by another row.
    int ModifyAccount(int id, const AccountStruct& account);
    // Asks, ends the sessions, drops the database, then removes the row: 0 done, -1 declined, 1 failed,
    // 3 refused (the current account set).
    int DeleteAccount(int id);
    // -1 when the user declined; otherwise every other session on the account set's database has ended.
    int CheckSessions(int id);
    // Adds the CN_Account row of ACCOUNT (no database); the new ID, 0 on failure.
    int InsertRow(AccountStruct& account);
    bool DeleteRow(int id);

    // Backups, restores, export, import, copy (see CAccountTransfer) and the year-end closing (CYearClose).
    int BackupAccount(int id, const QString& backupName, QString* file = nullptr);
    int RestoreAccount(int id, const QString& backupFile);
    int ExportAccount(int id, const QString& file = QString());
    int ImportAccount(const QString& file = QString(), int* newId = nullptr);
    int CopyAccount(int sourceId, AccountStruct& account);
    int CloseYear(int id);
    bool ResetYearClose(int id);

    // Opens CONNECTION on the account set's database with the server configuration.
    bool OpenAccountDatabase(int id, CAdoConnection& connection);

    // The description of the current account set, loaded at login.
    static void LoadCurrent();
    static const AccountStruct& Current();

private:
    static void Read(class CAdoRecordSet& rs, AccountStruct& account);
    CAdoConnection* m_system;
};
