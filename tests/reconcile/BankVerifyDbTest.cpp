/*
 * Tests bank reconciliation. CBankVerifyFlow ticks journal entries against statement lines by
 * hand, one-sidedly or by automatic rules; CBankVerifyList lists both sides, and CAcctBookMatch
 * stores the jobs, ledger matches included. A match stores one CN_CBRelate row per entry-line pair
 * under a shared job ID and sets each row's flag, read through the fixture's Flag; a cancel
 * reverses both. Refusals return 0 or -1 and leave a message in the fixture's prompt.
 */
#include "ReconcileFixture.h"
#include "db/RowReader.h"
#include "reconcile/AcctBookMatch.h"
#include "reconcile/BankVerifyFlow.h"
#include "reconcile/BankVerifyList.h"

#include <atomic>
#include <thread>

namespace {

const QDate kDay(2026, 3, 5);

class BankVerifyDb : public ReconcileFixture {
protected:
    // Pairs of journal and statement IDs of one job, in the order they were stored.
    QList<QPair<int, int>> Relate(int job) {
        return ReadRows(
            &Conn(), "SELECT CashID, BankID FROM CN_CBRelate WHERE JobID=? ORDER BY ID", {job},
            [](const CAdoRecordSet& rs) { return qMakePair(rs.Value(0).toInt(), rs.Value(1).toInt()); });
    }
};

TEST_F(BankVerifyDb, ManualTwoEntriesAgainstOneLineIsOneJob) {
    const int a = Entry(kDay, 60, 0), b = Entry(kDay, 40, 0), s = Line(kDay, 100, 0);
    // 60 + 40 equals the single line of 100, so one job is made with a pair for each entry.
    const int job = CBankVerifyFlow(Ctx()).Manual(m_acct, {a, b}, {s});
    ASSERT_GT(job, 0);
    EXPECT_EQ(Relate(job), (QList<QPair<int, int>>{{a, s}, {b, s}}));
    EXPECT_EQ(Flag(a) + Flag(b) + Flag(s), 3);
}

TEST_F(BankVerifyDb, ManualRefusesUnequalSumsEmptySidesAndTickedRows) {
    const int a = Entry(kDay, 60, 0), s = Line(kDay, 60.01, 0), t = Line(kDay, 60, 0);
    CBankVerifyFlow flow(Ctx());
    // Sums that differ by 0.01 are refused with the mismatch text, and so is an empty statement
    // side.
    EXPECT_EQ(flow.Manual(m_acct, {a}, {s}), 0);
    EXPECT_EQ(LastMessage(), CBankVerifyFlow::MismatchText());
    EXPECT_EQ(flow.Manual(m_acct, {a}, {}), 0);
    EXPECT_EQ(LastMessage(), CBankVerifyFlow::MismatchText());
    ASSERT_GT(flow.Manual(m_acct, {a}, {t}), 0);
    // A row already in a job cannot join another.
    const int c = Entry(kDay, 60.01, 0);
    // c and a together do not balance s, and a is already ticked against t; nothing new is stored,
    // so only the one pair remains.
    EXPECT_EQ(flow.Manual(m_acct, {c, a}, {s}), 0);
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_CBRelate"), 1);
}

TEST_F(BankVerifyDb, ManualUnderCreditSideComparesTheLinesCreditMinusDebit) {
    SetCreditSide(true);
    const int a = Entry(kDay, 100, 0), s = Line(kDay, 0, 100), d = Line(kDay, 100, 0);
    CBankVerifyFlow flow(Ctx());
    // Under the credit side a line's value is credit minus debit: d gives -100 against the entry's
    // 100 and is refused, while s gives 100 and matches.
    EXPECT_EQ(flow.Manual(m_acct, {a}, {d}), 0);
    EXPECT_GT(flow.Manual(m_acct, {a}, {s}), 0);
}

TEST_F(BankVerifyDb, CancelFromEitherSideUnticksTheWholeJob) {
    for (bool fromLine : {false, true}) {
        SCOPED_TRACE(fromLine);
        const int a = Entry(kDay, 60, 0), b = Entry(kDay, 40, 0), s = Line(kDay, 100, 0);
        CBankVerifyFlow flow(Ctx());
        const int job = flow.Manual(m_acct, {a, b}, {s});
        ASSERT_GT(job, 0);
        // Cancelling one member returns 3, the rows of the whole job unticked, and drops its
        // relate rows.
        EXPECT_EQ(flow.Cancel({fromLine ? s : b}), 3);
        EXPECT_EQ(Flag(a) + Flag(b) + Flag(s), 0);
        EXPECT_TRUE(Relate(job).isEmpty());
    }
}

TEST_F(BankVerifyDb, OneSidedTicksJournalRowsOnlyAndCancelClearsThem) {
    const int a = Entry(kDay, 10, 0), s = Line(kDay, 10, 0);
    CBankVerifyFlow flow(Ctx());
    // Of the two IDs only the journal entry is ticked, so the count is 1 and no job is made.
    EXPECT_EQ(flow.OneSided({a, s}), 1);
    EXPECT_EQ(Flag(a), 1);
    EXPECT_EQ(Flag(s), 0);
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_CBRelate"), 0);
    EXPECT_EQ(flow.Cancel({a}), 1);
    EXPECT_EQ(Flag(a), 0);
}

TEST_F(BankVerifyDb, RightsAndFrozenAccountsRefuse) {
    const int a = Entry(kDay, 10, 0), s = Line(kDay, 10, 0);
    // With this context the manual match is refused with the no-reconcile-right message.
    EXPECT_EQ(CBankVerifyFlow(Ctx({QStringLiteral("ACCTBOOKEDIT:%1").arg(m_acct)})).Manual(m_acct, {a}, {s}),
              0);
    EXPECT_EQ(LastMessage(), QStringLiteral("您没有对该账户进行对账的权限。"));
    ASSERT_TRUE(CAcctInfo(&Conn()).SetFreeze(m_acct, true));
    // A frozen account makes OneSided return -1 and tick nothing.
    EXPECT_EQ(CBankVerifyFlow(Ctx()).OneSided({a}), -1);
    EXPECT_EQ(LastMessage(), QStringLiteral("账户已经冻结。"));
    EXPECT_EQ(Flag(a), 0);
}

TEST_F(BankVerifyDb, AutoStoresEachMatchAndACancelKeepsThem) {
    const int a = Entry(kDay, 100, 0, "1"), b = Entry(kDay, 50, 0, "2"), c = Entry(kDay, 70, 0);
    // s differs from a by 0.0009 and still matches, so such a difference counts as equal amounts.
    const int s = Line(kDay, 100.0009, 0, "1"), t = Line(kDay, 50, 0, "2"), u = Line(kDay, 70, 0);
    BankAutoRuleStruct rule;
    rule.confirmEach = true;
    // With confirmEach, the Yes stores the first proposed match and the Cancel ends the run, so
    // only one match is stored and the rest stay unticked.
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    m_prompt.QueueAnswer(PromptAnswer::Cancel);
    CBankVerifyFlow flow(Ctx());
    EXPECT_EQ(flow.Auto(m_acct, {}, {}, rule), 1);
    EXPECT_EQ(LastMessage(), QStringLiteral("自动对账完成，共找到匹配账目1条。"));
    EXPECT_EQ(Flag(a) + Flag(s), 2);
    EXPECT_EQ(Flag(b) + Flag(t) + Flag(c) + Flag(u), 0);
    // LastMatches holds the pairs stored by the latest run.
    ASSERT_EQ(flow.LastMatches().size(), 1);
    EXPECT_EQ(flow.LastMatches()[0].journalId, a);
    EXPECT_EQ(flow.LastMatches()[0].statementId, s);

    // Run again without confirmation: the number-less row stays out while numbers must agree.
    m_prompt.Clear();
    EXPECT_EQ(flow.Auto(m_acct, {}, {}, BankAutoRuleStruct{}), 1);
    EXPECT_EQ(Flag(b) + Flag(t), 2);
    EXPECT_EQ(Flag(c) + Flag(u), 0);
    // A third run finds nothing left that it can pair and reports that.
    EXPECT_EQ(flow.Auto(m_acct, {}, {}, BankAutoRuleStruct{}), 0);
    EXPECT_EQ(LastMessage(), QStringLiteral("没有找到匹配的账目。"));
}

TEST_F(BankVerifyDb, ListsKeepJournalOrderStatusAndOpeningItems) {
    const int late = Entry(QDate(2026, 3, 9), 1, 0), early = Entry(kDay, 2, 0);
    const int s2 = Line(kDay, 1, 0), s1 = Line(QDate(2026, 3, 4), 2, 0);
    // Matching late with s2 gives s2 a job; early and s1 stay open.
    ASSERT_GT(CBankVerifyFlow(Ctx()).Manual(m_acct, {late}, {s2}), 0);
    CBankVerifyList list(&Conn());
    ASSERT_TRUE(list.Load(m_acct, {}, {}, CBankVerifyList::All)) << list.ErrorText().toStdString();
    ASSERT_EQ(list.Journal().size(), 2);
    // Rows are ordered by date, not by ID: early was added after late but comes first, and
    // likewise s1 before s2.
    EXPECT_EQ(list.Journal()[0].id, early);
    EXPECT_EQ(list.Statement()[0].id, s1);
    EXPECT_GT(list.Statement()[1].jobId, 0);
    // Unreconciled leaves out both ticked rows.
    ASSERT_TRUE(list.Load(m_acct, {}, {}, CBankVerifyList::Unreconciled));
    EXPECT_EQ(list.Journal().size(), 1);
    EXPECT_EQ(list.Statement().size(), 1);
    // With the credit side not set, the title names the debit side.
    EXPECT_EQ(list.StatementTitle(), QStringLiteral("银行对账单（余额方向在借方）"));
    EXPECT_EQ(CBankVerifyList::SelectionText(0, 0), QStringLiteral("选择0条 合计 0.00"));
}

TEST_F(BankVerifyDb, ConcurrentMatchesGetDistinctJobs) {
    // Thirty entry-line pairs of equal amounts are made; two threads then match fifteen pairs
    // each.
    constexpr int kEach = 15;
    QList<int> cash, bank;
    for (int k = 0; k < 2 * kEach; ++k) {
        cash << Entry(kDay, k + 1, 0);
        bank << Line(kDay, k + 1, 0);
    }
    std::atomic<int> failures{0};
    auto work = [&](int w) {
        // Each worker opens its own connection; the fixture's connection stays with the main
        // thread.
        std::unique_ptr<CAdoConnection> conn = m_db->Connect();
        CAcctBookMatch match(conn.get());
        for (int k = w * kEach; k < (w + 1) * kEach; ++k) {
            if (match.Match(m_acct, {cash[k]}, {bank[k]}) <= 0)
                ++failures;
        }
    };
    std::thread t1(work, 0), t2(work, 1);
    t1.join();
    t2.join();
    EXPECT_EQ(failures.load(), 0);
    // Every match must get its own job ID even when both threads take one at the same time.
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(DISTINCT JobID) FROM CN_CBRelate"), 2 * kEach);
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_CBRelate"), 2 * kEach);
}

TEST_F(BankVerifyDb, LedgerMatchSetsBothFlagsAndUnmatchClearsThem) {
    const int a = Entry(kDay, 10, 0);
    // An unticked ledger voucher row for subject 1002, with the same amount as the entry.
    const int v = Conn().QueryLong("INSERT INTO CN_GLVouch (SubjectCode, Debit, Credit, CheckFlag) VALUES "
                                   "('1002', 10, 0, 0) RETURNING ID");
    ASSERT_GT(v, 0);
    CAcctBookMatch match(&Conn());
    // A ledger match pairs cash entries with vouchers of a subject and sets the cash row's
    // CACheckFlag and the voucher's CheckFlag.
    const int job = match.MatchLedger(m_acct, QStringLiteral("1002"), {a}, {v});
    ASSERT_GT(job, 0);
    EXPECT_EQ(Conn().QueryLong("SELECT CACheckFlag FROM CN_AcctBook WHERE ID=?", {a}), 1);
    EXPECT_EQ(Conn().QueryLong("SELECT CheckFlag FROM CN_GLVouch WHERE ID=?", {v}), 1);
    EXPECT_EQ(match.LedgerJobOfVoucher(v), job);
    // The job can be found from either side; unmatching it clears both flags and removes its
    // CN_CARelate rows.
    EXPECT_TRUE(match.UnmatchLedgerJob(match.LedgerJobOfCash(a)));
    EXPECT_EQ(Conn().QueryLong("SELECT CACheckFlag FROM CN_AcctBook WHERE ID=?", {a}), 0);
    EXPECT_EQ(Conn().QueryLong("SELECT CheckFlag FROM CN_GLVouch WHERE ID=?", {v}), 0);
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_CARelate"), 0);
}

} // namespace
