#pragma once

#include "register/RegisterSeams.h"

#include <QMap>
#include <QSet>

// The journals as a test drives them: accounts and entries in memory.
class FakeJournal : public IRegisterJournal {
public:
    QMap<int, JournalAcctStruct> bank;
    QList<JournalAcctStruct> cash;
    QSet<int> fixed;    // posted, reversed or reconciled entries
    QSet<int> canceled; // entries canceled through the register
    QList<JournalRequestStruct> requests;
    bool needWriteOff = false;
    int nextId = 100;

    bool BankAcct(int id, JournalAcctStruct& acct) override {
        if (!bank.contains(id))
            return false;
        acct = bank[id];
        return true;
    }
    QList<JournalAcctStruct> BankAccts() override { return bank.values(); }
    QList<JournalAcctStruct> CashAccts() override { return cash; }
    bool MayChange(int id) override { return !fixed.contains(id); }
    bool CancelEntry(int id) override {
        canceled.insert(id);
        return true;
    }
    bool RestoreEntry(int id) override {
        canceled.remove(id);
        return true;
    }
    QList<int> MakeEntries(const JournalRequestStruct& r) override {
        requests << r;
        QList<int> ids;
        if (r.deposit)
            ids << nextId++;
        if (r.cash)
            ids << nextId++;
        return ids;
    }
    bool NeedWriteOff() override { return needWriteOff; }
    bool NoteAcctFilter(int) override { return false; }
};

// Installs a seam for the life of a test.
struct JournalInstalled {
    explicit JournalInstalled(IRegisterJournal* j) { CRegisterSeams::SetJournal(j); }
    ~JournalInstalled() { CRegisterSeams::SetJournal(nullptr); }
};
