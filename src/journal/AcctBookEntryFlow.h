#pragma once

#include "journal/AcctBookStruct.h"
#include "journal/AcctInfoStruct.h"
#include "journal/JournalContext.h"

#include <QList>
#include <QPair>

// Entering and editing journal entries: who may, numbering, amounts by the account's currency, the checks
// on OK in their order, and storing an entry alone or with its partner on another account (deposits,
// withdrawals and transfers). Refusals go through the prompt interface.
class CAcctBookEntryFlow {
public:
    explicit CAcctBookEntryFlow(const JournalContext& context);

    // "ACCTBOOKEDIT" on the account and not frozen.
    bool MayAdd(int acctId);
    // As MayAdd, and the entry may still be changed.
    bool MayEdit(int entryId);

    // A new entry of ACCT dated DATE with its period and, when automatic, its cashier number.
    AcctBookStruct NewEntry(int acctId, const QDate& date, bool exchange = false);
    // Fills the period of the entry's date and the cashier number (the next one when automatic, or when
    // category words are in use and the word or period changed since BEFORE).
    void Number(AcctBookStruct& entry, const AcctBookStruct& before = {});
    // Amounts by the account's currency: a foreign account's local amounts are the account-currency amounts
    // times the rate, to the fen; a local account's account-currency amounts equal the local ones at rate
    // 1. An exchange gain or loss entry ("汇兑损益") is local only, at rate 0.
    void SetAmounts(AcctBookStruct& entry, bool exchange);
    // The first refusal of the checks on OK, empty when the entry may be stored.
    QString Check(const AcctBookStruct& entry, bool exchange);
    // Checks, numbers and stores the entry (new when its ID is 0); false after a refusal or a failure.
    bool Save(AcctBookStruct& entry, bool exchange = false);
    // Stores the entry and its partner on OTHER_ACCT (same date, summary and amounts, debit and credit
    // exchanged), linked as one pair, in one transaction. The partner's ID in PARTNER_ID.
    bool SavePair(AcctBookStruct& entry, int otherAcctId, int* partnerId = nullptr);

    bool IsForeign(const AcctInfoStruct& acct);
    // The refusal for an entry dated DATE on ACCT, empty when the account takes it: enabled, not frozen, an
    // open period, not before the start.
    QString AccountRefusal(const AcctInfoStruct& acct, const QDate& date, bool adding);

    // The departments an entry may name (ID, name), by name.
    QList<QPair<int, QString>> Departments();

private:
    bool Refuse(const QString& text);
    bool Store(AcctBookStruct& entry);

    JournalContext m_ctx;
};
