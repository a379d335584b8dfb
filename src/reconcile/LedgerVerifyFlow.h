#pragma once

#include "journal/JournalContext.h"
#include "reconcile/LedgerAutoRule.h"
#include "reconcile/LedgerVerifyScope.h"

#include <QList>

// The commands of the ledger reconciliation, free of widgets: automatic and manual matching of journal
// entries with ledger voucher lines, canceling one match or all of a scope. Each needs "ACCTCAVERIFY" on the
// account; refusals, questions and results go through the prompt interface.
class CLedgerVerifyFlow {
public:
    explicit CLedgerVerifyFlow(const JournalContext& context);

    bool MayReconcile(int acctId);
    // "您没有对账户‘%s’进行对账的权限。" when the user may not reconcile ACCT (opening it by name).
    bool MayOpen(int acctId);

    // Matches the unreconciled rows of SCOPE by RULE; each match stored as a job when found. The matches
    // made (also after a Cancel), -1 when refused or failed before any.
    int Auto(const LedgerVerifyScopeStruct& scope, const LedgerAutoRuleStruct& rule);
    struct MatchStruct {
        int journalId = 0, voucherId = 0, jobId = 0;
    };
    const QList<MatchStruct>& LastMatches() const { return m_matches; }

    // The entries with the voucher lines as one job when their sums agree; the job, 0 when refused or failed.
    int Manual(int acctId, const QList<int>& journalIds, const QList<int>& voucherIds);
    // Undoes the job of each given row of ACCT; the jobs undone, -1 when refused or failed.
    int Cancel(int acctId, const QList<int>& journalIds, const QList<int>& voucherIds);
    // After asking, undoes every job with a row in SCOPE; the jobs undone, 0 when declined, -1 on failure.
    int CancelAll(const LedgerVerifyScopeStruct& scope);

    static QString CancelAllQuestion();

private:
    bool Refuse(const QString& text);
    int Undo(int acctId, const QList<int>& jobs);

    JournalContext m_ctx;
    QList<MatchStruct> m_matches;
};
