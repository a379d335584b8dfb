#pragma once

#include "journal/AcctBookStruct.h"
#include "journal/JournalContext.h"

#include <QDateTime>
#include <QList>

// Journal commands on selected entries, with their rights, questions and reports through the prompt
// interface.
class CAcctBookFlow {
public:
    explicit CAcctBookFlow(const JournalContext& context);
    // "删除": only entries that may be changed; an entry a note produced is canceled with its register entry
    // and print record, the others removed. The number removed or canceled.
    int Delete(const QList<int>& ids);
    // "过账" / "取消过账" (and the "全部" forms, given every entry of the list): rights "ACCTAUDIT" /
    // "ACCTUNAUDIT"; the number of entries changed, -1 when refused or failed.
    int Post(const QList<int>& ids, bool post);
    // "冲账": the reversing entry's ID, 0 when refused or failed.
    int Reverse(int id, const QDate& date, const QString& text);
    // "取消冲账" on either entry of a reversal.
    bool CancelReversal(int id);
    // "出入账": the in/out time of every entry; says "设置出入账时间成功".
    bool SetInOut(const QList<int>& ids, const QDateTime& when);
    // "出纳签字": signs the entries unless the ledger signs them; the number signed, -1 when refused.
    int Sign(const QList<int>& ids);
    // Accounts a deposit / withdrawal ("存/取款") or a transfer ("转账") of ACCT may go to; the refusal
    // "请先设置存取款账户。" / "请先设置转账账户。" when there is none.
    QList<int> PairTargets(int acctId, bool transfer);
    // Rights on both accounts and neither frozen.
    bool MayPair(int acctId, int otherAcctId);
    // The checks before "制单" turns entries into a ledger voucher, in order: the right "ACCTREGVOUCH" and a
    // ledger subject on every account, no entry paid from a payment form or requisition or taken from the
    // ledger, all or none made into one voucher already (then asked whether to modify it, MODIFY set), a
    // counter subject on every entry. The voucher itself needs the ledger link.
    bool MayMakeVoucher(const QList<int>& ids, bool& modify);

private:
    bool Refuse(const QString& text);
    // The entries of IDS; fewer when one could not be read (reported).
    QList<AcctBookStruct> Entries(const QList<int>& ids);
    // "ACCTBOOKEDIT" on the account of ID and not frozen (FROZEN: the refusal for a frozen one).
    bool MayChangeIn(int acctId, const QString& frozen);
    // Cancels ID with the register entry and print record linked to it (one transaction).
    bool CancelLinked(int id, const QList<int>& manageIds, const QList<int>& printIds);

    JournalContext m_ctx;
};
