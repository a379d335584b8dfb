/*
 * Tests period close and reverse close of journal accounts against the database. Enabled makes an
 * account, enables it and clears prompts, so the account starts at the period holding its start
 * date; PeriodOf reads the stored period back after each call. The tests cover refusal across
 * several accounts, the posting and last-period rules switched by AcctParam values, closing all
 * accounts together, and reverse close stopping at the start period.
 */
#include "JournalFixture.h"
#include "journal/AcctCloseFlow.h"
#include "journal/AcctParam.h"
#include "journal/AcctSetupFlow.h"

namespace {

class AcctCloseDb : public JournalFixture {
protected:
    int Enabled(const QString& name, const QDate& start = QDate(2026, 1, 1)) {
        const int id = Acct(name, start);
        EXPECT_TRUE(CAcctFlow(Ctx()).Enable(id));
        m_prompt.Clear();
        return id;
    }
    int PeriodOf(int id) { return Load(id).period; }
};

TEST_F(AcctCloseDb, OneRefusalClosesNothing) {
    const int a = Enabled("甲"), b = Enabled("乙");
    // Withholding the right for b fails the whole call, so a, which could have closed, also stays
    // at period 1.
    EXPECT_FALSE(CAcctCloseFlow(Ctx({"ACCTCLOSEOFF:" + QString::number(b)})).Close({a, b}));
    EXPECT_EQ(LastMessage(), "您没有对账户【乙】进行结账的权限。");
    EXPECT_EQ(PeriodOf(a), 1);
    EXPECT_EQ(PeriodOf(b), 1);
    ASSERT_TRUE(CAcctCloseFlow(Ctx()).Close({a, b}));
    EXPECT_EQ(LastMessage(), "结账完成。");
    EXPECT_EQ(PeriodOf(a), 2);
    EXPECT_EQ(PeriodOf(b), 2);
}

TEST_F(AcctCloseDb, UnpostedEntriesAndTheLastPeriod) {
    const int a = Enabled("甲");
    ASSERT_TRUE(Conn().Execute("INSERT INTO CN_AcctBook (AcctID,AcctType,AcctDate,Period) VALUES (?,1,?,1)",
                               {a, JournalDayText(QDate(2026, 1, 9))}));
    // With default parameters an unposted entry does not block closing. The period is then put
    // back to 1 and AcctCloseAudit is switched on, which does block it.
    ASSERT_TRUE(CAcctCloseFlow(Ctx()).Close({a})); // posting is not required by default
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET Period=1 WHERE ID=?", {a}));
    ASSERT_TRUE(CAcctParam(&Conn()).SetValue("AcctCloseAudit", 1));
    EXPECT_FALSE(CAcctCloseFlow(Ctx()).Close({a}));
    EXPECT_EQ(LastMessage(), "账户【甲】没有全部过账，不能结账。");
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctBook SET IsAudited=1"));
    ASSERT_TRUE(Conn().Execute("UPDATE CN_AcctInfo SET Period=12 WHERE ID=?", {a}));
    EXPECT_FALSE(CAcctCloseFlow(Ctx()).Close({a}));
    EXPECT_EQ(LastMessage(), "账户【甲】已是第12期，不能继续结账。");
    ASSERT_TRUE(CAcctParam(&Conn()).SetValue("AcctSynClose", 1));
    EXPECT_FALSE(CAcctCloseFlow(Ctx()).Close({a}));
    EXPECT_EQ(LastMessage(), "当前已是第12期，请使用年度结账功能。");
}

TEST_F(AcctCloseDb, ClosingTogetherTakesEveryEnabledAccount) {
    const int a = Enabled("A甲"), b = Enabled("B乙");
    ASSERT_TRUE(CAcctCloseFlow(Ctx()).Close({a}));
    // Accounts in different periods cannot be switched to closing together.
    CAcctParam param(&Conn(), 0, true);
    param.acctSynClose = 1;
    EXPECT_FALSE(CAcctSetupFlow(Ctx()).SaveParams(param));
    EXPECT_EQ(LastMessage(), "账户【B乙】的会计期间与其他账户不一致，不能设置同时结账。");
    ASSERT_TRUE(CAcctCloseFlow(Ctx()).Close({b}));
    ASSERT_TRUE(CAcctSetupFlow(Ctx()).SaveParams(param));
    CAcctCloseFlow flow(Ctx());
    EXPECT_TRUE(flow.AllTickedFixed());
    ASSERT_TRUE(flow.Close({a})); // b is closed with it
    EXPECT_EQ(PeriodOf(a), 3);
    EXPECT_EQ(PeriodOf(b), 3);
}

TEST_F(AcctCloseDb, ReverseCloseStopsAtTheStartPeriod) {
    const int march = Enabled("三月", QDate(2026, 3, 10));
    const int jan = Enabled("一月");
    EXPECT_FALSE(CAcctCloseFlow(Ctx()).ReverseClose({march}));
    EXPECT_EQ(LastMessage(), "会计期间不能小于建账日期，无法反结账。");
    EXPECT_FALSE(CAcctCloseFlow(Ctx()).ReverseClose({jan, march}));
    EXPECT_EQ(LastMessage(), "账户【一月】会计期间不能小于建账日期，不能继续反结账。");
    ASSERT_TRUE(CAcctCloseFlow(Ctx()).Close({march, jan}));
    EXPECT_FALSE(CAcctCloseFlow(Ctx({"REACCTCLOSEOFF"})).ReverseClose({march}));
    EXPECT_EQ(LastMessage(), "您没有对账户【三月】进行反结账的权限。");
    ASSERT_TRUE(CAcctCloseFlow(Ctx()).ReverseClose({march, jan}));
    EXPECT_EQ(LastMessage(), "反结账完成。");
    // Close had moved march to 4 and jan to 2; one reverse close takes each back one period, to
    // march's start period 3 and jan's 1.
    EXPECT_EQ(PeriodOf(march), 3);
    EXPECT_EQ(PeriodOf(jan), 1);
}

} // namespace
