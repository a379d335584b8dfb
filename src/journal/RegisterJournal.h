#pragma once

#include "register/RegisterSeams.h"

class CAdoConnection;

// The journals as the note register reaches them (IRegisterJournal), on the account-set connection or the
// one given. Entries made for a register entry: the bank side (and the cash side when the rule has one)
// dated on the request's date, as a pair when both are made.
class CRegisterJournal : public IRegisterJournal {
public:
    explicit CRegisterJournal(CAdoConnection* connection = nullptr) : m_conn(connection) {}
    bool BankAcct(int id, JournalAcctStruct& acct) override;
    QList<JournalAcctStruct> BankAccts() override;
    QList<JournalAcctStruct> CashAccts() override;
    bool MayChange(int acctBookId) override;
    // The entry and the entries made together with it.
    bool CancelEntry(int acctBookId) override;
    bool RestoreEntry(int acctBookId) override;
    QList<int> MakeEntries(const JournalRequestStruct& request) override;
    bool NeedWriteOff() override;
    bool NoteAcctFilter(int userId) override;

private:
    CAdoConnection& Conn();
    bool SetDeletedWithPartners(int id, bool deleted);
    // The note's values by journal key: the register entry's fields over the scheme's parts.
    QMap<QString, QString> Values(const JournalRequestStruct& request);

    CAdoConnection* m_conn;
};
