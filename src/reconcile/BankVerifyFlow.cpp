/*
 * Carries out the reconciliation actions of the statement window: automatic matching over a range,
 * a manual match of chosen lines, a one-sided tick of journal entries, and canceling. Each action
 * first checks the account through MayReconcile. It shows refusals and failures through Prompt and
 * writes matches and ticks through CAcctBookMatch.
 */
#include "reconcile/BankVerifyFlow.h"

#include "db/AdoConnection.h"
#include "db/RowReader.h"
#include "journal/AcctInfo.h"
#include "journal/AcctParam.h"
#include "journal/JournalAmount.h"
#include "platform/Prompt.h"
#include "reconcile/AcctBookMatch.h"
#include "reconcile/BankVerifyList.h"

namespace {

struct StoredRow {
    int id = 0, acctId = 0, acctType = 0, checkFlag = 0, isDelete = 0;
    double debit = 0, credit = 0, fDebit = 0, fCredit = 0;
};

// One query per id, in the given order; if any id has no row the whole result is empty, which
// Manual refuses as a mismatch and OneSided and Cancel treat as nothing to do.
QList<StoredRow> readRows(CAdoConnection& conn, const QList<int>& ids) {
    QList<StoredRow> out;
    for (int id : ids) {
        const QList<StoredRow> rows = ReadRows(
            &conn,
            QStringLiteral("SELECT ID,AcctID,AcctType,CBCheckFlag,IsDelete,Debit,Credit,FDebit,FCredit FROM "
                           "CN_AcctBook WHERE ID=?"),
            {id}, [](const CAdoRecordSet& rs) {
                StoredRow r;
                r.id = rs.Value(0).toInt();
                r.acctId = rs.Value(1).toInt();
                r.acctType = rs.Value(2).toInt();
                r.checkFlag = rs.Value(3).toInt();
                r.isDelete = rs.Value(4).toInt();
                r.debit = rs.Value(5).toDouble();
                r.credit = rs.Value(6).toDouble();
                r.fDebit = rs.Value(7).toDouble();
                r.fCredit = rs.Value(8).toDouble();
                return r;
            });
        if (rows.isEmpty())
            return {};
        out << rows.first();
    }
    return out;
}

} // namespace

CBankVerifyFlow::CBankVerifyFlow(const JournalContext& context) : m_ctx(context) {}

QString CBankVerifyFlow::MismatchText() {
    return QStringLiteral("账目信息不一致，无法勾对。\n请检查所选账目。");
}

bool CBankVerifyFlow::Refuse(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Warning);
    return false;
}

// The account must load, the user needs ACCTBOOKEDIT on this account's id, and a frozen account is
// refused; each refusal is shown as a warning and gives false.
bool CBankVerifyFlow::MayReconcile(int acctId) {
    AcctInfoStruct a;
    CAcctInfo accts(&m_ctx.Conn());
    if (!accts.Load(acctId, a))
        return Refuse(accts.ErrorText());
    if (!m_ctx.Can(QStringLiteral("ACCTBOOKEDIT"), QString::number(acctId)))
        return Refuse(QStringLiteral("您没有对该账户进行对账的权限。"));
    if (a.isFreeze)
        return Refuse(QStringLiteral("账户已经冻结。"));
    return true;
}

// Returns -1 when refused or the list cannot load, else the number of matches stored in this run,
// which m_matches, cleared first, also lists; only unreconciled lines of the range are offered,
// and the test asks its questions through Prompt.
int CBankVerifyFlow::Auto(int acctId, const QDate& from, const QDate& to, const BankAutoRuleStruct& rule) {
    m_matches.clear();
    if (!MayReconcile(acctId))
        return -1;
    CBankVerifyList list(&m_ctx.Conn());
    if (!list.Load(acctId, from, to, CBankVerifyList::Unreconciled))
        return Refuse(list.ErrorText()), -1;
    const CBankAutoTest test(
        rule, list.Sense(), list.SettleId4(),
        [](const QString& text, PromptButtons buttons) { return Prompt().Question(text, buttons); });
    CAcctBookMatch match(&m_ctx.Conn());
    // Each match is stored when found, so that a Cancel or a failure keeps those made before it.
    const auto store = [&](const BankVerifyRowStruct& j, const BankVerifyRowStruct& s) {
        const int job = match.Match(acctId, {j.id}, {s.id});
        if (job > 0)
            m_matches << MatchStruct{j.id, s.id, job};
        return job > 0;
    };
    const CBankAutoMatcher::ResultStruct result =
        CBankAutoMatcher::Run(list.Journal(), list.Statement(), test, store);
    // After a failure the summary still follows, counting the matches stored before it.
    if (result.failed)
        Prompt().Message(match.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
    const int count = int(m_matches.size());
    Prompt().Message(count == 0 ? QStringLiteral("没有找到匹配的账目。")
                                : QStringLiteral("自动对账完成，共找到匹配账目%1条。").arg(count));
    return count;
}

// Returns the new job, or 0 when refused; each chosen row must exist, belong to ACCT, be neither
// deleted nor ticked, and sit on its side: journal rows not of type 2, statement rows of type 2.
int CBankVerifyFlow::Manual(int acctId, const QList<int>& journalIds, const QList<int>& statementIds) {
    if (!MayReconcile(acctId))
        return 0;
    CAdoConnection& conn = m_ctx.Conn();
    const QList<StoredRow> journal = readRows(conn, journalIds);
    const QList<StoredRow> statement = readRows(conn, statementIds);
    if (journal.isEmpty() || statement.isEmpty())
        return Refuse(MismatchText()), 0;
    AcctInfoStruct acct;
    CAcctInfo(&conn).Load(acctId, acct);
    CAcctParam params(&conn, 0, true);
    const bool foreign = BankBillIsForeign(acct, params.naturalCur);
    const CBankBillSense sense = CBankBillSense::FromConverse(params.bankBillConverse);
    double j = 0, s = 0;
    for (const StoredRow& r : journal) {
        if (r.acctId != acctId || r.acctType == 2 || r.isDelete == 1)
            return Refuse(MismatchText()), 0;
        // A row already in a job would belong to two; canceling one would untick the other's rows.
        if (r.checkFlag != 0)
            return Refuse(QStringLiteral("所选账目中有已勾对的账目。")), 0;
        // Journal rows sum as debit minus credit and statement rows through the sense, so on a
        // credit side a statement credit of 300 adds 300 and meets a journal debit of 300; foreign
        // accounts use the F columns on both sides.
        j += foreign ? r.fDebit - r.fCredit : r.debit - r.credit;
    }
    for (const StoredRow& r : statement) {
        if (r.acctId != acctId || r.acctType != 2 || r.isDelete == 1)
            return Refuse(MismatchText()), 0;
        if (r.checkFlag != 0)
            return Refuse(QStringLiteral("所选账目中有已勾对的账目。")), 0;
        s += foreign ? sense.Amount(r.fDebit, r.fCredit) : sense.Amount(r.debit, r.credit);
    }
    // The two sums are compared with a tolerance of 0.000001, and a pair the comparison rejects is
    // refused as a mismatch.
    if (!CJournalAmount::AtMost(j, s, 0.000001))
        return Refuse(MismatchText()), 0;
    CAcctBookMatch match(&conn);
    const int job = match.Match(acctId, journalIds, statementIds);
    if (job <= 0)
        Prompt().Message(match.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
    return job;
}

// Every id must exist and all must share one account; an empty list leaves ACCTID 0 and passes
// without the permission check.
bool CBankVerifyFlow::AcctOf(const QList<int>& ids, int& acctId) {
    acctId = 0;
    for (int id : ids) {
        const int a = m_ctx.Conn().QueryLong("SELECT AcctID FROM CN_AcctBook WHERE ID=?", {id});
        if (a <= 0)
            return Refuse(QStringLiteral("日记账不存在。"));
        if (acctId != 0 && a != acctId)
            return Refuse(MismatchText());
        acctId = a;
    }
    return acctId == 0 || MayReconcile(acctId);
}

// Ticks only journal rows that are neither deleted nor ticked, skipping statement lines; returns
// the number ticked, or -1 at the first failure, with earlier ticks left set.
int CBankVerifyFlow::OneSided(const QList<int>& ids) {
    int acctId = 0;
    if (!AcctOf(ids, acctId))
        return -1;
    CAcctBookMatch match(&m_ctx.Conn());
    int done = 0;
    for (const StoredRow& r : readRows(m_ctx.Conn(), ids)) {
        if (r.acctType == 2 || r.checkFlag != 0 || r.isDelete == 1)
            continue;
        if (!match.SetCheckFlag(r.id, 1)) {
            Prompt().Message(match.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
            return -1;
        }
        ++done;
    }
    return done;
}

int CBankVerifyFlow::Cancel(const QList<int>& ids) {
    int acctId = 0;
    if (!AcctOf(ids, acctId))
        return -1;
    CAcctBookMatch match(&m_ctx.Conn());
    int freed = 0;
    for (const StoredRow& r : readRows(m_ctx.Conn(), ids)) {
        const int job = r.acctType == 2 ? match.JobOfBank(r.id) : match.JobOfCash(r.id);
        bool ok = true;
        if (job > 0) {
            // Counted before the job is undone, so it covers every ticked row of the job on both
            // sides, not only the selected one.
            const int rows =
                m_ctx.Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook WHERE CBCheckFlag=1 AND ID IN "
                                       "(SELECT CashID FROM CN_CBRelate "
                                       "WHERE JobID=? UNION SELECT BankID FROM CN_CBRelate WHERE JobID=?)",
                                       {job, job});
            ok = match.UnmatchJob(job);
            freed += ok ? rows : 0;
        } else if (job == 0 && r.checkFlag != 0) {
            // A one-sided tick has no job to undo: its flag is cleared.
            ok = match.SetCheckFlag(r.id, 0);
            freed += ok ? 1 : 0;
        } else if (job < 0) {
            ok = false;
        }
        if (!ok) {
            Prompt().Message(match.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
            return -1;
        }
    }
    return freed;
}
