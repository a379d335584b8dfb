/*
 * Tests statement lines, the rows of CN_AcctBook with AcctType 2, against the database fixture.
 * CAcctBankBillInfo lists, sorts, sums and loads them, and CBankBillFlow saves, deletes, reverses
 * and cancels reversals, refusing bad input with a message. CBankBillList lists a date range with
 * an opening row, a running balance and a totals row. Refusals are read through LastMessage, and
 * confirmations come from the answers queued on m_prompt.
 */
#include "ReconcileFixture.h"
#include "reconcile/AcctBookMatch.h"
#include "journal/AcctCurrency.h"
#include "reconcile/BankBillFlow.h"
#include "reconcile/BankBillList.h"

namespace {

const QDate kDay(2026, 3, 5);

class BankBillDb : public ReconcileFixture {};

TEST_F(BankBillDb, LinesAreStoredListedOrderedAndSummed) {
    CAcctBankBillInfo bills(&Conn());
    // The range from kDay to the end of March leaves out c, and dates order the rest: b before a.
    const int a = Line(QDate(2026, 3, 9), 30, 0), b = Line(kDay, 0, 20), c = Line(QDate(2026, 4, 1), 5, 0);
    Entry(kDay, 99, 0); // journal entries are not statement lines
    CAcctBankBillInfo::FilterStruct f;
    f.acctId = m_acct;
    f.from = kDay;
    f.to = QDate(2026, 3, 31);
    QList<int> ids;
    for (const BankBillRowStruct& r : bills.List(f))
        ids << r.line.id;
    EXPECT_EQ(ids, (QList<int>{b, a}));
    ids.clear();
    // Sorting on FDebit with the flag set gives 30, 5, 0, which is a, c, b.
    for (const BankBillRowStruct& r : bills.List({m_acct}, {{CAcctBankBillInfo::ByFDebit, true}}))
        ids << r.line.id;
    EXPECT_EQ(ids, (QList<int>{a, c, b}));
    CAcctBankBillInfo::SumsStruct sums;
    ASSERT_TRUE(bills.Sums(f, sums));
    // Only a (debit 30) and b (credit 20) lie in the range.
    EXPECT_EQ(sums.debit, 30);
    EXPECT_EQ(sums.credit, 20);
    // A summary condition that keeps only a leaves debit 30 and credit 0.
    f.conditions = {{BookConditionStruct::Summary, BookConditionStruct::Contains, QStringLiteral("行1")}};
    ASSERT_TRUE(bills.Sums(f, sums));
    EXPECT_EQ(sums.debit, 30);
    EXPECT_EQ(sums.credit, 0);
    AcctBookStruct line;
    EXPECT_FALSE(bills.Load(Entry(kDay, 1, 0), line)); // an entry is no statement line
}

TEST_F(BankBillDb, EditorRefusesBadAmountsRightsAndFrozenAccounts) {
    CBankBillFlow flow(Ctx());
    // Both all-zero and both-filled amounts are refused with the same message.
    for (const auto& [debit, credit] : {std::pair{0.0, 0.0}, std::pair{5.0, 5.0}}) {
        AcctBookStruct l = flow.NewLine(m_acct, kDay);
        l.debit = debit;
        l.credit = credit;
        EXPECT_FALSE(flow.Save(l));
        EXPECT_EQ(LastMessage(), QStringLiteral("借贷金额不能全为零或全不为零。"));
    }
    AcctBookStruct l = flow.NewLine(m_acct, kDay);
    l.debit = 12.345;
    // A context built with this string is refused before the line is stored.
    EXPECT_FALSE(CBankBillFlow(Ctx({QStringLiteral("ACCTBANKBILL")})).Save(l));
    EXPECT_EQ(LastMessage(), QStringLiteral("您没有编辑的权限。"));
    ASSERT_TRUE(flow.Save(l));
    // 12.345 is stored as 12.35 in FDebit.
    EXPECT_EQ(Conn().QueryDouble("SELECT FDebit FROM CN_AcctBook WHERE ID=?", {l.id}), 12.35);
    EXPECT_EQ(Conn().QueryLong("SELECT AcctType FROM CN_AcctBook WHERE ID=?", {l.id}), 2);
    // Once the account is frozen, even a line that saved before is refused.
    ASSERT_TRUE(CAcctInfo(&Conn()).SetFreeze(m_acct, true));
    l.debit = 1;
    EXPECT_FALSE(flow.Save(l));
    EXPECT_EQ(LastMessage(), QStringLiteral("账户已经冻结。"));
}

TEST_F(BankBillDb, ForeignAccountsKeepStatementAmountsInTheFColumns) {
    const int usd = Conn().QueryLong("INSERT INTO CN_CurType (CurTypeName, ExchangeRate, IsCancel) VALUES "
                                     "('美元', 7.1, 0) RETURNING ID");
    const int local = Conn().QueryLong("SELECT ID FROM CN_CurType WHERE CurTypeName='人民币'");
    ASSERT_TRUE(CAcctParam(&Conn()).SetValue(QStringLiteral("NaturalCur"), local));
    AcctInfoStruct a;
    ASSERT_TRUE(CAcctInfo(&Conn()).Load(m_acct, a));
    a.currencyId = usd;
    ASSERT_TRUE(CAcctInfo(&Conn()).Update(a));
    CBankBillFlow flow(Ctx());
    AcctBookStruct l = flow.NewLine(m_acct, kDay);
    l.fCredit = 10;
    ASSERT_TRUE(flow.Save(l)) << LastMessage().toStdString();
    EXPECT_EQ(Conn().QueryDouble("SELECT FCredit FROM CN_AcctBook WHERE ID=?", {l.id}), 10);
    // The local column holds the converted amount: 10 × 7.1 = 71.
    EXPECT_EQ(Conn().QueryDouble("SELECT Credit FROM CN_AcctBook WHERE ID=?", {l.id}), 71);
    // Headings name the account's own currency, else the local one.
    EXPECT_EQ(AcctCurrencyName(Conn(), a), QStringLiteral("美元"));
    // With currency id 0 the name falls back to the local currency set through NaturalCur.
    a.currencyId = 0;
    EXPECT_EQ(AcctCurrencyName(Conn(), a), QStringLiteral("人民币"));
}

TEST_F(BankBillDb, ReconciledOrReversedLinesCannotBeChanged) {
    CBankBillFlow flow(Ctx());
    const int matched = Line(kDay, 10, 0), free = Line(kDay, 20, 0);
    ASSERT_GT(CAcctBookMatch(&Conn()).Match(m_acct, {Entry(kDay, 10, 0)}, {matched}), 0);
    // Yes is queued so that the refusal comes from the reconciliation, not from the prompt.
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    // Returns 0 and keeps the row.
    EXPECT_EQ(flow.Delete({matched}), 0);
    EXPECT_EQ(LastMessage(), QStringLiteral("不能修改已对账或冲账的对账单。"));
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook WHERE ID=?", {matched}), 1);
    EXPECT_EQ(flow.Reverse(matched, kDay, QStringLiteral("错")), 0);

    const int r = flow.Reverse(free, QDate(2026, 3, 6), QStringLiteral("错"));
    ASSERT_GT(r, 0);
    // The reversal is a new statement row with the amount negated.
    EXPECT_EQ(Conn().QueryDouble("SELECT Debit FROM CN_AcctBook WHERE ID=?", {r}), -20);
    EXPECT_EQ(Conn().QueryLong("SELECT AcctType FROM CN_AcctBook WHERE ID=?", {r}), 2);
    AcctBookStruct l;
    ASSERT_TRUE(CAcctBankBillInfo(&Conn()).Load(free, l));
    l.debit = 21;
    // A reversed line cannot be edited.
    EXPECT_FALSE(flow.Save(l));
    ASSERT_TRUE(flow.CancelReversal(r));
    ASSERT_TRUE(CAcctBankBillInfo(&Conn()).Load(free, l));
    // Cancelling the reversal clears the reversal type and leaves the summary as it was.
    EXPECT_EQ(l.rectifyType, 0);
    EXPECT_EQ(l.summary, QStringLiteral("行2"));
}

TEST_F(BankBillDb, DeleteAsksFirst) {
    CBankBillFlow flow(Ctx());
    const int a = Line(kDay, 10, 0);
    m_prompt.QueueAnswer(PromptAnswer::No);
    // No returns -1 and deletes nothing; Yes returns the count deleted.
    EXPECT_EQ(flow.Delete({a}), -1);
    EXPECT_TRUE(m_prompt.Saw(QStringLiteral("是否确认要删除选择的对账单？")));
    m_prompt.QueueAnswer(PromptAnswer::Yes);
    EXPECT_EQ(flow.Delete({a}), 1);
    EXPECT_EQ(Conn().QueryLong("SELECT COUNT(*) FROM CN_AcctBook"), 0);
}

TEST_F(BankBillDb, ListRunsTheBalanceOnTheStatementsSide) {
    for (bool credit : {false, true}) {
        SCOPED_TRACE(credit);
        SetCreditSide(credit);
        // Trace: the opening row is 50 plus the 20 of February 3, giving 70, on the debit side. On
        // the credit side it is 50 - 20 = 30, since a debit there reduces the balance.
        const int acct = Acct(QStringLiteral("户%1").arg(credit), QDate(2026, 2, 1), 50);
        // Dated before the account's start, this row counts in no balance and in no row of the
        // list.
        Row(2, QDate(2026, 1, 20), 999, 0, {}, acct); // an opening item: in no balance
        Row(2, QDate(2026, 2, 3), 20, 0, {}, acct);
        Row(2, kDay, 0, 100, {}, acct);
        // Dated after the range, this row is left out.
        Row(2, QDate(2026, 4, 1), 30, 0, {}, acct);
        CBankBillList list(&Conn());
        ASSERT_TRUE(list.Load(acct, QDate(2026, 3, 1), QDate(2026, 3, 31))) << list.ErrorText().toStdString();
        const auto& rows = list.Rows();
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0].summary, QStringLiteral("期初余额"));
        EXPECT_EQ(rows[0].balance, credit ? 30 : 70);
        EXPECT_EQ(rows[0].direction, QString::fromUtf8(credit ? "贷" : "借"));
        // 70 - 100 on the debit side is 30 on the credit side; 30 + 100 on the credit side stays there.
        EXPECT_EQ(rows[1].balance, credit ? 130 : 30);
        EXPECT_EQ(rows[1].direction, QStringLiteral("贷"));
        EXPECT_EQ(rows[2].summary, QStringLiteral("合计"));
        EXPECT_EQ(rows[2].credit, 100);
        EXPECT_EQ(list.Title(), QString::fromUtf8(credit ? "银行对账单（余额方向在贷方）"
                                                         : "银行对账单（余额方向在借方）"));
        EXPECT_EQ(list.Heading().last(), QStringLiteral("日期范围：2026年03月01日-2026年03月31日"));
    }
    // Without dates the range is the whole period; with only a start, the text names that start
    // alone.
    EXPECT_EQ(CBankBillList::RangeText({}, {}), QStringLiteral("日期范围：全部"));
    EXPECT_EQ(CBankBillList::RangeText(kDay, {}), QStringLiteral("日期范围：大于2026年03月05日"));
}

} // namespace
