#pragma once

#include "journal/AcctInfoStruct.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class CAdoConnection;
class CAdoRecordSet;

// The cash and bank accounts of the journals (table CN_AcctInfo): reading, listing and storing. The checks
// and questions of maintenance are CAcctFlow's.
class CAcctInfo {
public:
    explicit CAcctInfo(CAdoConnection* connection = nullptr);

    // False with "当前数据库记录的账户状态出错." when the row's usage state cannot be read.
    bool Load(int id, AcctInfoStruct& acct);
    // Accounts of USAGE and TYPES by name; FREEZE -1 for both frozen and not.
    QList<AcctInfoStruct> List(int usage, const QList<int>& types, int freeze = -1);
    // Enabled accounts by subject code, then name.
    QList<AcctInfoStruct> ListEnabled();
    // Every account of TYPES by type, then name.
    QList<AcctInfoStruct> ListOfTypes(const QList<int>& types);
    // The other enabled bank accounts (transfers).
    QList<AcctInfoStruct> OtherEnabledBanks(int id);
    int FindByBankAcct(const QString& bankAcct);
    int FindByName(const QString& name);
    int Currency(int id);
    QString SubjectCode(int id);
    QString Name(int id);
    int Period(int id);
    // Distinct company names / full bank names of the enabled accounts; their accounts (empty: those
    // without).
    QStringList CompanyNames();
    QStringList FullBankNames();
    QList<AcctInfoStruct> AcctsOfCompany(const QString& unitName);
    QList<AcctInfoStruct> AcctsOfBank(const QString& fullBankName);

    // New account (not enabled, period 0) with its custom columns; its ID, 0 on failure.
    int Add(AcctInfoStruct& acct);
    bool Update(const AcctInfoStruct& acct);
    QList<AcctCustomRuleStruct> CustomRules(int id);
    bool SetUsage(int id, int usage, int period);
    bool SetFreeze(int id, bool frozen);
    bool PeriodForward(int id);
    bool PeriodBack(int id);
    // Removes the account's journal (and, with DROP_ACCOUNT, the account) with every match, pair and count
    // row, in one transaction; link rows of the register lose their journal ID.
    bool Empty(int id);
    bool Remove(int id);

    bool HasEntries(int id);
    bool HasLedgerVouchers(int id);
    bool UsedByRegister(int id);
    // Entries of the account and period that carry a cashier number / a category word.
    int SignedCount(int id, int period);
    int WordSignedCount(int id, int period);

    // The opening check: PreBalance + opening statement lines = PreBankBalance + opening journal entries,
    // within 0.001 after rounding; local or account-currency columns by LOCAL. BANK_CREDIT: the statement's
    // balance is on the credit side, its lines read as credit - debit.
    bool OpeningBalanced(const AcctInfoStruct& acct, bool local, bool bankCredit);
    // The difference the check tests (book side minus statement side).
    double OpeningDifference(const AcctInfoStruct& acct, bool local, bool bankCredit);

    QString ErrorText() const { return m_error; }

private:
    QList<AcctInfoStruct> Query(const QString& sql, const QVariantList& params = {});
    bool Purge(int id, bool dropAccount);

    CAdoConnection* m_conn;
    QString m_error;
};

// The stored form of a day ("yyyy-MM-dd 00:00:00").
QString JournalDayText(const QDate& date);
