#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

// A bank or cash account of the journals as the register needs it.
struct JournalAcctStruct {
    int id = 0;
    QString name;
    QString number;
    QString bank;
    bool frozen = false;
    bool paused = false;
};

// What a journal entry made from a register entry needs: the entry's values, the rule's directions
// (0 none, 1 increase = debit, 2 decrease = credit) and the template's journal scheme (key -> part), whose
// values the journals read from the note's print record.
struct JournalRequestStruct {
    int manageId = 0;
    int bankAcctId = 0;
    int cashAcctId = 0;
    int cash = 0;
    int deposit = 0;
    double money = 0;
    QDateTime date;
    QString summary;
    QString opUnit;
    QString opUnitAcct;
    QString settleId;
    QString noteId;
    QMap<QString, QString> schemeParts;
};

// The journals as the register uses them; installed by the journal subsystem. Without it the register
// works with the journals' defaults and "记账" stays disabled.
class IRegisterJournal {
public:
    virtual ~IRegisterJournal() = default;
    virtual bool BankAcct(int id, JournalAcctStruct& acct) = 0;
    virtual QList<JournalAcctStruct> BankAccts() = 0;
    virtual QList<JournalAcctStruct> CashAccts() = 0;
    // False when the entry is posted, reversed or reconciled.
    virtual bool MayChange(int acctBookId) = 0;
    virtual bool CancelEntry(int acctBookId) = 0;
    virtual bool RestoreEntry(int acctBookId) = 0;
    // The new entries' IDs (one per account touched); empty when nothing was stored.
    virtual QList<int> MakeEntries(const JournalRequestStruct& request) = 0;
    // Account-set parameters: "票据必须报销", and whether the user's register accounts are filtered.
    virtual bool NeedWriteOff() = 0;
    virtual bool NoteAcctFilter(int userId) = 0;
};

// How the printing window is opened from the register. Mode 2: use with print (the entry's values placed
// into the template's register-scheme parts); mode 8: print a registered note ("票据打印").
struct RegisterPrintRequestStruct {
    int mode = 2;
    QString noteId;
    int manageId = 0;
    QMap<QString, QString> values; // register key -> value
};
struct RegisterPrintOutcomeStruct {
    bool printed = false;
    int printInfoId = 0;
};

// The seams the register reaches other subsystems through; each is empty until its owner installs it.
class CRegisterSeams {
public:
    static IRegisterJournal* Journal();
    static void SetJournal(IRegisterJournal* journal);
    // Cancels (true) or restores (false) a print record; installed by the print-record subsystem.
    using PrintRecordCancel = std::function<bool(int printInfoId, bool cancel)>;
    static const PrintRecordCancel& CancelPrintRecord();
    static void SetCancelPrintRecord(PrintRecordCancel cancel);
    // Opens the printing window and reports what happened; installed by the printing window.
    using PrintOpener = std::function<RegisterPrintOutcomeStruct(const RegisterPrintRequestStruct&)>;
    static const PrintOpener& OpenPrint();
    static void SetOpenPrint(PrintOpener opener);
};
