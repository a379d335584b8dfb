#pragma once

#include "journal/AcctInfoStruct.h"
#include "journal/JournalContext.h"

#include <QDate>

// Account maintenance as the account list and its editor run it: every check in its order with the
// user's texts through the prompt interface; nothing is written before the checks pass.
class CAcctFlow {
public:
    explicit CAcctFlow(const JournalContext& context);

    // The editor's OK: checks, then adds (ID 0) or updates ACCT. For an account in the local currency the
    // account-currency opening figures take the local ones.
    bool Save(AcctInfoStruct& acct);
    bool Enable(int id);
    bool Pause(int id);
    bool Empty(int id);
    bool Delete(int id);
    bool Freeze(int id);
    bool Unfreeze(int id);
    // Whether opening unreconciled items ("期初未达账") may be set for the account now.
    bool CanSetOpeningItems(int id);
    // An opening item: SIDE 1 a journal entry the statement lacks, 2 a statement line the books lack; dated
    // before the account's start. Its ID, 0 when refused.
    int AddOpeningItem(int id, int side, const QDate& date, double debit, double credit,
                       const QString& summary);
    // Whether the account is in the local currency.
    bool IsLocal(const AcctInfoStruct& acct);

private:
    bool Refuse(const QString& text);
    bool Done(const QString& text);
    bool Load(int id, AcctInfoStruct& acct);
    bool MayMaintain();
    bool CheckFields(const AcctInfoStruct& acct);

    JournalContext m_ctx;
};
