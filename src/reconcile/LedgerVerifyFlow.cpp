/*
 * Runs the reconciliation commands against the database; Auto, Manual, Cancel and CancelAll first
 * check the account and the ACCTCAVERIFY permission, and refusals are reported through the prompt.
 * Auto loads the unreconciled lists, wraps the rule in a CLedgerAutoTest whose questions go to the
 * prompt, and lets AutoMatchWalk pair rows, each pair stored as a job through CAcctBookMatch and
 * recorded in m_matches. Manual checks the chosen rows in the database and stores them as one job;
 * Cancel and CancelAll gather the jobs of rows and hand them to Undo.
 */
#include "reconcile/LedgerVerifyFlow.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/JournalAmount.h"
#include "platform/Prompt.h"
#include "reconcile/AcctBookMatch.h"
#include "reconcile/AutoMatchWalk.h"
#include "reconcile/BankBillSense.h"
#include "reconcile/BankVerifyFlow.h"
#include "reconcile/LedgerAutoTest.h"
#include "reconcile/LedgerVerifyList.h"

#include <QSet>

CLedgerVerifyFlow::CLedgerVerifyFlow(const JournalContext& context) : m_ctx(context) {}

QString CLedgerVerifyFlow::CancelAllQuestion() {
    return QStringLiteral("确定要取消当前对账期间内全部已勾对的账目吗？");
}

// Always false, so callers can write return Refuse(...) or, through the comma operator, return
// some other value after it.
bool CLedgerVerifyFlow::Refuse(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Warning);
    return false;
}

bool CLedgerVerifyFlow::MayReconcile(int acctId) {
    AcctInfoStruct a;
    CAcctInfo accts(&m_ctx.Conn());
    if (!accts.Load(acctId, a))
        return Refuse(accts.ErrorText());
    if (!m_ctx.Can(QStringLiteral("ACCTCAVERIFY"), QString::number(acctId)))
        return Refuse(QStringLiteral("您没有对该账户进行对账的权限。"));
    return true;
}

// Same checks as MayReconcile; only the permission refusal names the account.
bool CLedgerVerifyFlow::MayOpen(int acctId) {
    AcctInfoStruct a;
    CAcctInfo accts(&m_ctx.Conn());
    if (!accts.Load(acctId, a))
        return Refuse(accts.ErrorText());
    if (!m_ctx.Can(QStringLiteral("ACCTCAVERIFY"), QString::number(acctId)))
        return Refuse(QStringLiteral("您没有对账户‘%1’进行对账的权限。").arg(a.acctName));
    return true;
}

int CLedgerVerifyFlow::Auto(const LedgerVerifyScopeStruct& scope, const LedgerAutoRuleStruct& rule) {
    // Cleared first, so LastMatches reports only this run.
    m_matches.clear();
    if (!MayReconcile(scope.acctId))
        return -1;
    CLedgerVerifyList list(&m_ctx.Conn(), m_ctx.year);
    if (!list.Load(scope, CLedgerVerifyList::Unreconciled))
        return Refuse(list.ErrorText()), -1;
    const CLedgerAutoTest test(
        rule, [](const QString& text, PromptButtons buttons) { return Prompt().Question(text, buttons); });
    CAcctBookMatch match(&m_ctx.Conn());
    const QString subject = list.Account().subjectCode.trimmed();
    // Each match is stored when found, so that a Cancel or a failure keeps those made before it.
    const std::function<bool(const BankVerifyRowStruct&, const BankVerifyRowStruct&)> store =
        [&](const BankVerifyRowStruct& j, const BankVerifyRowStruct& v) {
            const int job = match.MatchLedger(scope.acctId, subject, {j.id}, {v.id});
            if (job > 0)
                m_matches << MatchStruct{j.id, v.id, job};
            return job > 0;
        };
    // When the walk reports a failure, the store's error is shown, yet the count still covers the
    // matches stored before it.
    const AutoMatchResultStruct result = AutoMatchWalk(list.Journal(), list.Vouchers(), test, store);
    if (result.failed)
        Prompt().Message(match.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
    const int count = int(m_matches.size());
    Prompt().Message(count == 0 ? QStringLiteral("没有找到匹配的账目。")
                                : QStringLiteral("自动对账完成，共找到匹配账目%1条。").arg(count));
    return count;
}

int CLedgerVerifyFlow::Manual(int acctId, const QList<int>& journalIds, const QList<int>& voucherIds) {
    if (!MayReconcile(acctId))
        return 0;
    CAdoConnection& conn = m_ctx.Conn();
    AcctInfoStruct acct;
    CAcctInfo(&conn).Load(acctId, acct);
    const QString subject = acct.subjectCode.trimmed();
    if (subject.isEmpty())
        return Refuse(CLedgerVerifyList::NoSubjectText(acct.acctName)), 0;
    if (journalIds.isEmpty() || voucherIds.isEmpty())
        return Refuse(CBankVerifyFlow::MismatchText()), 0;
    // Foreign-currency accounts are summed from FDebit-FCredit, others from Debit-Credit, the same
    // amounts the lists show.
    const bool foreign = BankBillIsForeign(acct, CAcctParam(&conn, 0, true).naturalCur);
    const QString amount = foreign ? QStringLiteral("FDebit-FCredit") : QStringLiteral("Debit-Credit");
    double j = 0, v = 0;
    // Each journal row must belong to the account, not be deleted or of AcctType 2, and be
    // unticked; any failure refuses the whole selection before anything is stored.
    for (int id : journalIds) {
        CAdoRecordSet rs(&conn);
        if (!rs.Open("SELECT " + amount +
                         ", CACheckFlag FROM CN_AcctBook WHERE ID=? AND AcctID=? AND "
                         "AcctType<>2 AND IsDelete<>1",
                     {id, acctId}) ||
            rs.IsEOF())
            return Refuse(CBankVerifyFlow::MismatchText()), 0;
        // A row already in a job would belong to two; canceling one would untick the other's rows.
        if (rs.Value(1).toInt() != 0)
            return Refuse(QStringLiteral("所选账目中有已勾对的账目。")), 0;
        j += rs.Value(0).toDouble();
    }
    // Voucher lines must carry the account's subject and CheckFlag 0.
    for (int id : voucherIds) {
        CAdoRecordSet rs(&conn);
        if (!rs.Open("SELECT " + amount + ", CheckFlag FROM CN_GLVouch WHERE ID=? AND SubjectCode=?",
                     {id, subject}) ||
            rs.IsEOF())
            return Refuse(CBankVerifyFlow::MismatchText()), 0;
        if (rs.Value(1).toInt() != 0)
            return Refuse(QStringLiteral("所选账目中有已勾对的账目。")), 0;
        v += rs.Value(0).toDouble();
    }
    // Example: entries of 100 and 50 against one line of 150 agree and become a single job; 150
    // against 149.99 is refused.
    if (!CJournalAmount::AtMost(j, v, 0.000001))
        return Refuse(CBankVerifyFlow::MismatchText()), 0;
    CAcctBookMatch match(&conn);
    // The job is returned as MatchLedger gave it, and a message is shown when it is not positive.
    const int job = match.MatchLedger(acctId, subject, journalIds, voucherIds);
    if (job <= 0)
        Prompt().Message(match.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
    return job;
}

// Stops at the first failing job with -1; jobs undone before it stay undone.
int CLedgerVerifyFlow::Undo(int acctId, const QList<int>& jobs) {
    CAcctBookMatch match(&m_ctx.Conn());
    int undone = 0;
    for (int job : jobs) {
        // Only the account's own matches: a voucher line may be matched from another account.
        if (!m_ctx.Conn().HasRows("SELECT ID FROM CN_CARelate WHERE JobID=? AND AcctID=?", {job, acctId}))
            continue;
        if (!match.UnmatchLedgerJob(job)) {
            Prompt().Message(match.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
            return -1;
        }
        ++undone;
    }
    return undone;
}

int CLedgerVerifyFlow::Cancel(int acctId, const QList<int>& journalIds, const QList<int>& voucherIds) {
    if (!MayReconcile(acctId))
        return -1;
    CAcctBookMatch match(&m_ctx.Conn());
    QList<int> jobs;
    // Positive jobs are kept once, 0 means the row has no match and is skipped, and a negative
    // value is an error. Example: a journal row and a voucher line both in job 7 give jobs {7}.
    const auto collect = [&](int job) {
        if (job > 0 && !jobs.contains(job))
            jobs << job;
        return job >= 0;
    };
    for (int id : journalIds)
        if (!collect(match.LedgerJobOfCash(id)))
            return Refuse(match.ErrorText()), -1;
    for (int id : voucherIds)
        if (!collect(match.LedgerJobOfVoucher(id)))
            return Refuse(match.ErrorText()), -1;
    return Undo(acctId, jobs);
}

int CLedgerVerifyFlow::CancelAll(const LedgerVerifyScopeStruct& scope) {
    if (!MayReconcile(scope.acctId))
        return -1;
    CLedgerVerifyList list(&m_ctx.Conn(), m_ctx.year);
    if (!list.Load(scope, CLedgerVerifyList::Reconciled))
        return Refuse(list.ErrorText()), -1;
    QList<int> jobs;
    // Jobs are gathered from both sides and deduplicated, so a job with rows on each side is
    // undone once.
    for (const QList<BankVerifyRowStruct>* rows : {&list.Journal(), &list.Vouchers()})
        for (const BankVerifyRowStruct& r : *rows)
            if (r.jobId > 0 && !jobs.contains(r.jobId))
                jobs << r.jobId;
    // A scope with nothing reconciled returns 0 without asking.
    if (jobs.isEmpty())
        return 0;
    if (Prompt().Question(CancelAllQuestion(), PromptButtons::YesNo) != PromptAnswer::Yes)
        return 0;
    return Undo(scope.acctId, jobs);
}
