#pragma once

#include "journal/JournalContext.h"
#include "reconcile/BankAutoMatcher.h"
#include "reconcile/BankAutoRule.h"

#include <QDate>
#include <QList>

// The commands of the reconciliation window, free of widgets: automatic, manual and one-sided
// reconciliation and canceling. Each needs "ACCTBOOKEDIT" on the account and an account that is not frozen;
// refusals, questions and results go through the prompt interface.
class CBankVerifyFlow {
public:
    explicit CBankVerifyFlow(const JournalContext& context);

    bool MayReconcile(int acctId);
    // Runs the automatic reconciliation over the unticked rows of the range; each match is stored as a job
    // when found. The matches made (also after a Cancel), -1 when refused or failed before any.
    int Auto(int acctId, const QDate& from, const QDate& to, const BankAutoRuleStruct& rule);
    // The matches (journal ID, statement ID, job) of the last Auto, in the order found.
    struct MatchStruct {
        int journalId = 0, statementId = 0, jobId = 0;
    };
    const QList<MatchStruct>& LastMatches() const { return m_matches; }

    // The entries with the lines as one job when their sums agree; the job, 0 when refused or failed.
    int Manual(int acctId, const QList<int>& journalIds, const QList<int>& statementIds);
    // Ticks the unticked journal entries among IDS one-sidedly; the number ticked, -1 when refused.
    int OneSided(const QList<int>& ids);
    // Undoes the whole job of each row among IDS (a one-sided tick loses its flag); the rows freed, -1 when
    // refused or failed.
    int Cancel(const QList<int>& ids);

    // "账目信息不一致，无法勾对。\n请检查所选账目。"
    static QString MismatchText();

private:
    bool Refuse(const QString& text);
    bool AcctOf(const QList<int>& ids, int& acctId);

    JournalContext m_ctx;
    QList<MatchStruct> m_matches;
};
