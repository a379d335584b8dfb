#pragma once

#include "journal/AcctBookStruct.h"
#include "journal/AcctInfoStruct.h"
#include "journal/JournalContext.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>

// What a note books into the journals: the values of its parts by journal key (BankAcct, Date, CashNum,
// Voucher, SettleID, SettleMode, Summary, Project, Dept, Person, OpUnit, Custom1, Money), the rule's changes
// of the cash and the bank account (0 none, 1 increase = debit, 2 decrease = credit), the accounts and where
// the entries come from.
struct AcctBookMakeStruct {
    QMap<QString, QString> values;
    int cash = 0;
    int deposit = 0;
    int bankAcctId = 0;
    int cashAcctId = 0;
    int sourceType = AcctBookStruct::PrintedNote;
};

// Journal entries made from notes (printing and the register) and re-made when the note changes.
class CAcctBookMaker {
public:
    // Shows one entry in the entry dialog before it is stored (when the user's RegAcctBookIsShow is on);
    // false when the user canceled. Installed by the journal's windows; without it entries are stored as
    // made.
    using EntryHook = std::function<bool(const JournalContext&, AcctBookStruct&)>;
    static void SetEntryHook(EntryHook hook);

    explicit CAcctBookMaker(const JournalContext& context);

    // The refusal for booking into the bank account ACCT: frozen, paused, or no "ACCTBOOKEDIT" on it;
    // empty when it may.
    QString BankRefusal(const AcctInfoStruct& acct);
    // The bank side (when the rule changes the bank account) and the cash side (when it changes the cash
    // account), checked and stored together, as one pair when both are made. Their IDs, bank side first;
    // empty when refused (the user was told why) or canceled.
    QList<int> Make(const AcctBookMakeStruct& request);
    // Re-makes entry ID (and the entries made with it) from the note's VALUES; VERIFIED: the register entry
    // behind it is verified. False after a refusal (told) or a failure.
    bool ReRecord(int id, const QMap<QString, QString>& values, bool verified);
    // The refusal for re-making ENTRY from a note dated DATE; empty when it may be.
    QString ReRecordRefusal(const AcctBookStruct& entry, const QDate& date, bool verified);

    // Amount text of a note ("1,234.50", "￥12.00") as a number; false when it is none.
    static bool ParseMoney(const QString& text, double& value);

private:
    bool Refuse(const QString& text);
    // An entry of ACCT with DIRECTION (1 debit, 2 credit) from the request's values; false after a refusal.
    bool Build(const AcctInfoStruct& acct, int direction, const AcctBookMakeStruct& request,
               AcctBookStruct& entry);
    // Fields of ENTRY taken from the note's values (names made into IDs); the amount keeps its side.
    void Apply(const QMap<QString, QString>& values, AcctBookStruct& entry, int direction);
    int LookUp(const QString& sql, const QString& name);
    int CustomItem(int acctId, const QString& value);

    JournalContext m_ctx;
};
