/*
 * Tests the period table, which the fixture fills with the natural months of 2026. It covers a
 * date's period lookup, moving one bound together with its neighbour, giving later periods an end
 * day, and the setup flow's refusals. Periods reads all rows through LoadAll so whole tables can
 * be compared with NaturalMonths. Moving a bound also rewrites the Period of journal entries whose
 * date changes period, shown with one entry of 28 May.
 */
#include "JournalFixture.h"
#include "journal/AcctPeriod.h"
#include "journal/AcctSetupFlow.h"

namespace {

using AcctPeriodDb = JournalFixture;
using Range = CAcctPeriod::Range;

// Fails the running test when LoadAll fails, but still returns whatever was read.
QList<Range> Periods(CAdoConnection& conn) {
    QList<Range> r;
    EXPECT_TRUE(CAcctPeriod(&conn).LoadAll(r));
    return r;
}

TEST_F(AcctPeriodDb, NaturalMonthsAndLookup) {
    CAcctPeriod p(&Conn());
    const QList<Range> all = Periods(Conn());
    EXPECT_EQ(all, CAcctPeriod::NaturalMonths(2026));
    EXPECT_EQ(all[1], Range(QDate(2026, 2, 1), QDate(2026, 2, 28)));
    EXPECT_EQ(p.PeriodOf(QDate(2026, 3, 31)), 3);
    EXPECT_EQ(p.PeriodOf(QDate(2026, 4, 1)), 4);
    // A date before the first period gives 0.
    EXPECT_EQ(p.PeriodOf(QDate(2025, 12, 31)), 0);
    // CreateNatural succeeds without replacing the existing 2026 rows, as Begin(1) still being 1
    // January 2026 shows.
    EXPECT_TRUE(p.CreateNatural(2030)); // a filled table is left alone
    EXPECT_EQ(p.Begin(1), QDate(2026, 1, 1));
}

TEST_F(AcctPeriodDb, MovingABoundMovesOnlyTheNeighbourAndTheEntriesConcerned) {
    struct Case {
        const char* what;
        int period;
        bool end;
        QDate date;
        QList<int> changed; // periods whose range differs from the natural months
    };
    // Each case resets to 2026 first, so cases never build on one another. Moving an inner bound
    // also changes the adjacent period: setting the end of 5 to 25 May makes 6 begin on 26 May.
    // The year's outer bounds change only their own period.
    const Case cases[] = {
        {"end of 5", 5, true, QDate(2026, 5, 25), {5, 6}},
        {"begin of 7", 7, false, QDate(2026, 6, 28), {6, 7}},
        {"end of 12", 12, true, QDate(2027, 1, 3), {12}},
        {"begin of 1", 1, false, QDate(2025, 12, 29), {1}},
    };
    const int acct = Acct("工行");
    const int entry =
        Conn().QueryLong("INSERT INTO CN_AcctBook (AcctID,AcctType,AcctDate,Period) VALUES (?,1,?,5) "
                         "RETURNING ID",
                         {acct, JournalDayText(QDate(2026, 5, 28))});
    for (const Case& c : cases) {
        CAcctPeriod p(&Conn());
        ASSERT_TRUE(p.ResetNatural(2026));
        ASSERT_TRUE(c.end ? p.SetEnd(c.period, c.date) : p.SetBegin(c.period, c.date)) << c.what;
        const QList<Range> all = Periods(Conn());
        const QList<Range> natural = CAcctPeriod::NaturalMonths(2026);
        for (int i = 1; i <= 12; ++i)
            EXPECT_EQ(all[i - 1] != natural[i - 1], c.changed.contains(i)) << c.what << " period " << i;
        // Periods stay contiguous, each beginning the day after the previous one ends.
        for (int i = 1; i < 12; ++i)
            EXPECT_EQ(all[i].first, all[i - 1].second.addDays(1)) << c.what;
    }
    // After "end of 5" the entry of 28 May moved to period 6; the natural months bring it back.
    CAcctPeriod p(&Conn());
    // The entry is dated 28 May with period 5. With May ending on the 25th, it falls into period
    // 6.
    ASSERT_TRUE(p.SetEnd(5, QDate(2026, 5, 25)));
    EXPECT_EQ(Conn().QueryLong("SELECT Period FROM CN_AcctBook WHERE ID=?", {entry}), 6);
    ASSERT_TRUE(p.ResetNatural(2026));
    EXPECT_EQ(Conn().QueryLong("SELECT Period FROM CN_AcctBook WHERE ID=?", {entry}), 5);
}

TEST_F(AcctPeriodDb, AdjustFollowingGivesLaterPeriodsTheEndDay) {
    CAcctPeriod p(&Conn());
    // AdjustFollowing(1) gives period 1's end day, 25, to every later period but the last, which
    // keeps 31 December. For example, period 2 becomes 26 January to 25 February.
    ASSERT_TRUE(p.SetEnd(1, QDate(2026, 1, 25)));
    ASSERT_TRUE(p.AdjustFollowing(1));
    const QList<Range> all = Periods(Conn());
    EXPECT_EQ(all[1], Range(QDate(2026, 1, 26), QDate(2026, 2, 25)));
    EXPECT_EQ(all[10], Range(QDate(2026, 10, 26), QDate(2026, 11, 25)));
    EXPECT_EQ(all[11], Range(QDate(2026, 11, 26), QDate(2026, 12, 31)));
    // A day past a month's length is clamped.
    ASSERT_TRUE(p.ResetNatural(2026));
    // With end day 30, period 2 is clamped to 28 February in 2026, while March allows 30 March.
    ASSERT_TRUE(p.SetEnd(1, QDate(2026, 1, 30)));
    ASSERT_TRUE(p.AdjustFollowing(1));
    EXPECT_EQ(p.End(2), QDate(2026, 2, 28));
    EXPECT_EQ(p.End(3), QDate(2026, 3, 30));
}

TEST_F(AcctPeriodDb, RefusalsKeepThePeriods) {
    const int acct = Acct("工行");
    // The account is marked used and at period 4, so periods 1 to 3 count as closed and period 3's
    // end cannot move.
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET IsUsed=1, Period=4 WHERE ID=?", {acct}));
    CAcctSetupFlow flow(Ctx());
    EXPECT_FALSE(flow.SetEnd(3, QDate(2026, 3, 30)));
    EXPECT_EQ(LastMessage(), "有账户在此期间已经结账，不能修改！");
    // Moving period 5's end back 40 days would put it before period 5's own begin of 1 May.
    EXPECT_FALSE(flow.MoveEnd(5, -40)); // before its own begin
    // Period 4 is not closed. Moving its end one day forward moves period 5's begin to 2 May.
    EXPECT_TRUE(flow.MoveEnd(4, 1));
    EXPECT_EQ(CAcctPeriod(&Conn()).Begin(5), QDate(2026, 5, 2));
    // A context denied SETUPACCTPERIOD is refused with the rights message.
    EXPECT_FALSE(CAcctSetupFlow(Ctx({"SETUPACCTPERIOD"})).MoveEnd(6, 1));
    EXPECT_EQ(LastMessage(), "您没有设置会计期间的权限。");
    // The queued Yes answers the confirmation, yet Natural still fails because of the closed
    // periods.
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    EXPECT_FALSE(flow.Natural(2026)); // period 1 to 3 are closed
    // Without the row with ID 12 the table is incomplete, and LoadAll reports failure.
    ASSERT_TRUE(Conn().Execute("DELETE FROM CN_AcctPeriod WHERE ID=12"));
    QList<Range> r;
    EXPECT_FALSE(CAcctPeriod(&Conn()).LoadAll(r));
}

} // namespace
