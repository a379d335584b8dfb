/*
 * Exercises the reconciliation rules without a database or windows: the balance-side sense that
 * reads debit and credit, the id pairing used when matched sets differ in size, the bank and
 * ledger automatic match tests, the balance check sums and the ledger scope validation. The row
 * helper builds a BankVerifyRowStruct from amounts, a settlement number, a mode, a counterparty
 * and a date. Asker stands in for the prompt callback that the auto-match testers take, so each
 * case can fix the reply and then inspect which questions were raised.
 */
#include "reconcile/AcctBookMatch.h"
#include "reconcile/BankAutoMatcher.h"
#include "reconcile/BankBalanceCheck.h"
#include "reconcile/BankBillSense.h"
#include "reconcile/LedgerAutoTest.h"
#include "reconcile/LedgerVerifyScope.h"

#include <gtest/gtest.h>

namespace {

// Mode feeds both the settlement type id and its display text, and mode 0 leaves the text empty;
// the cases below treat mode 0 as no mode at all, so mode 1 against mode 0 raises no question.
BankVerifyRowStruct row(double debit, double credit, const QString& number = {}, int mode = 0,
                        const QString& unit = {}, const QDate& date = QDate(2026, 3, 1)) {
    BankVerifyRowStruct r;
    r.debit = debit;
    r.credit = credit;
    r.settleId = number;
    r.settleTypeId = mode;
    r.settleMode = mode ? QStringLiteral("方式%1").arg(mode) : QString();
    r.unitName = unit;
    r.date = date;
    return r;
}

// Answers every question with ANSWER and keeps the questions.
struct Asker {
    PromptAnswer answer = PromptAnswer::Yes;
    QStringList asked;
    // The returned callback captures this, so the Asker must outlive every tester built from it;
    // only the first line of each prompt is kept, which lets the expected lists leave out the row
    // details that follow.
    CBankAutoTest::Ask Fn() {
        return [this](const QString& text, PromptButtons) {
            asked << text.section('\n', 0, 0);
            return answer;
        };
    }
};

TEST(BankBillSense, SidesReadLinesOppositeWays) {
    const CBankBillSense debit(false), credit(true);
    // The debit side reads a line as debit minus credit (100 - 30 = 70) and the credit side
    // negates it (-70); Receipt and Payment likewise pick the debit or the credit argument
    // according to the side.
    EXPECT_EQ(debit.Amount(100, 30), 70);
    EXPECT_EQ(credit.Amount(100, 30), -70);
    EXPECT_EQ(credit.Receipt(5, 7), 7);
    EXPECT_EQ(credit.Payment(5, 7), 5);
    EXPECT_EQ(debit.Receipt(5, 7), 5);
    // A positive balance shows the side's own direction and a negative one the other; 0.000001
    // counts as balanced just like 0.
    const struct {
        bool credit;
        double balance;
        const char* text;
    } cases[] = {{false, 10, "借"}, {false, -10, "贷"},     {true, 10, "贷"},
                 {true, -10, "借"}, {true, 0.000001, "平"}, {false, 0, "平"}};
    for (const auto& c : cases)
        EXPECT_STREQ(CBankBillSense(c.credit).DirectionText(c.balance), c.text) << c.balance;
}

TEST(AcctBookMatchPairs, LongerListPairsWithTheShortersLastId) {
    using P = QList<QPair<int, int>>;
    // Ids pair by position and the shorter list's last id fills in for the rest: {1, 2, 3} with
    // {7, 8} gives (1,7), (2,8), (3,8); an empty list on either side yields no pairs.
    EXPECT_EQ(CAcctBookMatch::Pairs({1, 2}, {9}), (P{{1, 9}, {2, 9}}));
    EXPECT_EQ(CAcctBookMatch::Pairs({1}, {7, 8, 9}), (P{{1, 7}, {1, 8}, {1, 9}}));
    EXPECT_EQ(CAcctBookMatch::Pairs({1, 2, 3}, {7, 8}), (P{{1, 7}, {2, 8}, {3, 8}}));
    EXPECT_EQ(CAcctBookMatch::Pairs({1, 2}, {7, 8}), (P{{1, 7}, {2, 8}}));
    EXPECT_TRUE(CAcctBookMatch::Pairs({}, {7}).isEmpty());
    EXPECT_TRUE(CAcctBookMatch::Pairs({1}, {}).isEmpty());
}

TEST(BankAutoTest, AmountsByBalanceSideAndTolerance) {
    Asker ask;
    BankAutoRuleStruct rule;
    rule.numberAgree = false;
    const CBankAutoTest debitSide(rule, CBankBillSense(false), false, ask.Fn());
    const CBankAutoTest creditSide(rule, CBankBillSense(true), false, ask.Fn());
    // A journal debit against a statement credit agrees only under a credit balance side.
    EXPECT_EQ(creditSide.Test(row(100, 0), row(0, 100)), CBankAutoTest::Accept);
    EXPECT_EQ(debitSide.Test(row(100, 0), row(0, 100)), CBankAutoTest::Reject);
    // Amounts agree within a small tolerance in either order: a difference of 0.0009 is accepted
    // while 0.001 is rejected.
    EXPECT_EQ(debitSide.Test(row(100, 0), row(100.0009, 0)), CBankAutoTest::Accept);
    EXPECT_EQ(debitSide.Test(row(100.0009, 0), row(100, 0)), CBankAutoTest::Accept);
    EXPECT_EQ(debitSide.Test(row(100, 0), row(100.001, 0)), CBankAutoTest::Reject);
    // Decisions on amounts alone never reach the prompt callback.
    EXPECT_TRUE(ask.asked.isEmpty());
}

TEST(BankAutoTest, NumbersModesAndCounterParties) {
    BankAutoRuleStruct required;
    Asker ask;
    // The third constructor argument compares only the last four characters of settlement numbers,
    // so "AB1234" and "XY1234" agree; numbers shorter than four are compared whole, so "123"
    // differs from "0123".
    const CBankAutoTest last4(required, CBankBillSense(false), true, ask.Fn());
    EXPECT_EQ(last4.Test(row(5, 0, "AB1234"), row(5, 0, "XY1234")), CBankAutoTest::Accept);
    EXPECT_EQ(last4.Test(row(5, 0, "123"), row(5, 0, "0123")), CBankAutoTest::Reject); // short numbers whole
    const CBankAutoTest whole(required, CBankBillSense(false), false, ask.Fn());
    EXPECT_EQ(whole.Test(row(5, 0, "AB1234"), row(5, 0, "XY1234")), CBankAutoTest::Reject);
    // A default rule requires settlement numbers to agree, so a row with no number is not eligible
    // for the run at all.
    EXPECT_FALSE(whole.Eligible(row(5, 0)));
    EXPECT_TRUE(ask.asked.isEmpty());

    // Not required: a question only when both rows carry a differing value; No rejects.
    BankAutoRuleStruct loose;
    loose.numberAgree = false;
    ask.answer = PromptAnswer::No;
    const CBankAutoTest t(loose, CBankBillSense(false), false, ask.Fn());
    // An empty value on one side is not a difference: number "1" against none, and mode 1 against
    // mode 0, both pass without a question.
    EXPECT_EQ(t.Test(row(5, 0, "1"), row(5, 0, "")), CBankAutoTest::Accept);
    EXPECT_EQ(t.Test(row(5, 0, "", 1), row(5, 0, "", 0)), CBankAutoTest::Accept);
    EXPECT_TRUE(ask.asked.isEmpty());
    // With the answer No, each differing number, mode or counterparty is rejected, and the
    // recorded questions name them in that order.
    EXPECT_EQ(t.Test(row(5, 0, "1"), row(5, 0, "2")), CBankAutoTest::Reject);
    EXPECT_EQ(t.Test(row(5, 0, "", 1), row(5, 0, "", 2)), CBankAutoTest::Reject);
    EXPECT_EQ(t.Test(row(5, 0, "", 0, "甲"), row(5, 0, "", 0, "乙")), CBankAutoTest::Reject);
    EXPECT_EQ(ask.asked, (QStringList{"银行日记账与银行对账单的发生金额一致但结算号不同，请确认是否匹配",
                                      "银行日记账与银行对账单的发生金额一致但结算方式不同，请确认是否匹配",
                                      "银行日记账与银行对账单的发生金额一致但往来单位不同，请确认是否匹配"}));
}

TEST(BankAutoTest, DateWindowIsInclusiveAndConfirmCanStop) {
    BankAutoRuleStruct rule;
    rule.numberAgree = false;
    rule.dateWindow = true;
    rule.days = 0; // taken as 7
    Asker ask;
    const CBankAutoTest t(rule, CBankBillSense(false), false, ask.Fn());
    // Rule() reports the normalized rule, so the zero day count is already 7 once the tester is
    // built.
    EXPECT_EQ(t.Rule().days, 7);
    const QDate d(2026, 3, 1);
    // The window is inclusive: seven days later is accepted, while eight days earlier falls
    // outside it and is rejected.
    EXPECT_EQ(t.Test(row(5, 0, {}, 0, {}, d), row(5, 0, {}, 0, {}, d.addDays(7))), CBankAutoTest::Accept);
    EXPECT_EQ(t.Test(row(5, 0, {}, 0, {}, d), row(5, 0, {}, 0, {}, d.addDays(-8))), CBankAutoTest::Reject);

    // Each pair that passes the other checks is put to the user; Yes accepts, No rejects and
    // Cancel returns Stop so the run can end.
    rule.confirmEach = true;
    for (const auto& [answer, verdict] : {std::pair{PromptAnswer::Yes, CBankAutoTest::Accept},
                                          std::pair{PromptAnswer::No, CBankAutoTest::Reject},
                                          std::pair{PromptAnswer::Cancel, CBankAutoTest::Stop}}) {
        ask.answer = answer;
        EXPECT_EQ(CBankAutoTest(rule, CBankBillSense(false), false, ask.Fn()).Test(row(5, 0), row(5, 0)),
                  verdict);
    }
}

TEST(BankBalanceCheck, StatementSidesExchangeUnderCreditSide) {
    const QList<BankVerifyRowStruct> journal{row(100, 0), row(0, 30)};
    const QList<BankVerifyRowStruct> statement{row(0, 100), row(30, 0), row(0, 0.5)};
    // On the debit side the journal's debits are income and its credits expense (100 in, 30 out,
    // net 70); the statement's debits also count as income, so its 100 and 0.5 credits make 100.5
    // expense and a net of -70.5.
    const auto d = BankBalanceCheckStruct::Compute(journal, statement, CBankBillSense(false));
    EXPECT_EQ(d.journalIncome, 100);
    EXPECT_EQ(d.journalExpense, 30);
    EXPECT_EQ(d.journalNet, 70);
    EXPECT_EQ(d.bankIncome, 30);
    EXPECT_EQ(d.bankExpense, 100.5);
    EXPECT_EQ(d.bankNet, -70.5);
    // Under the credit side the statement's columns exchange: 100.5 becomes income and 30 expense,
    // for a net of 70.5.
    const auto c = BankBalanceCheckStruct::Compute(journal, statement, CBankBillSense(true));
    EXPECT_EQ(c.bankIncome, 100.5);
    EXPECT_EQ(c.bankExpense, 30);
    EXPECT_EQ(c.bankNet, 70.5);
}

TEST(LedgerAutoTest, TestsInOrderWithTheLedgersQuestions) {
    Asker ask;
    ask.answer = PromptAnswer::No;
    LedgerAutoRuleStruct rule;
    rule.numberAgree = false;
    const CLedgerAutoTest loose(rule, ask.Fn());
    // Both sides read debit - credit: a voucher debit is the journal's receipt.
    EXPECT_EQ(loose.Test(row(100, 0), row(100.0009, 0)), CLedgerAutoTest::Accept);
    EXPECT_EQ(loose.Test(row(100, 0), row(100.001, 0)), CLedgerAutoTest::Reject);
    // A voucher debit of 100 against a journal credit of 100 has the opposite sign and is
    // rejected.
    EXPECT_EQ(loose.Test(row(100, 0), row(0, 100)), CLedgerAutoTest::Reject);
    EXPECT_EQ(loose.Test(row(5, 0, "1"), row(5, 0, "")), CLedgerAutoTest::Accept);
    EXPECT_TRUE(ask.asked.isEmpty());
    // The ledger asks about differing numbers and modes in its own wording, naming the voucher and
    // the journal.
    EXPECT_EQ(loose.Test(row(5, 0, "1"), row(5, 0, "2")), CLedgerAutoTest::Reject);
    EXPECT_EQ(loose.Test(row(5, 0, "", 1), row(5, 0, "", 2)), CLedgerAutoTest::Reject);
    EXPECT_EQ(ask.asked, (QStringList{"总账凭证与出纳日记账的发生金额一致但结算号不同，请确认是否匹配",
                                      "总账凭证与出纳日记账的发生金额一致但结算方式不同，请确认是否匹配"}));

    LedgerAutoRuleStruct strict;
    strict.voucherAgree = true;
    strict.modeAgree = true;
    const CLedgerAutoTest t(strict, ask.Fn());
    // Both the voucher reference and the settlement mode must now agree.
    BankVerifyRowStruct j = row(5, 0, "77", 1), v = row(5, 0, "77", 1);
    j.voucher = v.voucher = QStringLiteral("12");
    EXPECT_EQ(t.Test(j, v), CLedgerAutoTest::Accept);
    v.voucher = QStringLiteral("13");
    EXPECT_EQ(t.Test(j, v), CLedgerAutoTest::Reject);
    EXPECT_EQ(t.Test(j, row(5, 0, "77", 2)), CLedgerAutoTest::Reject);
    // What must agree and is missing keeps a journal row out of the run.
    j.voucher.clear();
    EXPECT_FALSE(t.Eligible(j));
    // A row with a mode but no number or voucher is likewise left out.
    EXPECT_FALSE(t.Eligible(row(5, 0, "", 1)));
}

TEST(LedgerAutoTest, DateWindowByVoucherOrSettlementDateAndConfirm) {
    const QDate d(2026, 3, 1);
    // The voucher's own date is ten days after the journal's and its settlement date two days
    // after, so with a three-day window only measuring to the settlement date accepts it.
    BankVerifyRowStruct v = row(5, 0, {}, 0, {}, d.addDays(10));
    v.settleDate = d.addDays(2);
    LedgerAutoRuleStruct rule;
    rule.numberAgree = false;
    rule.dateWindow = true;
    rule.days = 3;
    Asker ask;
    // The lambda sets bySettleDate before each tester is built, so each call reflects the value
    // passed in.
    const auto verdict = [&](bool bySettle) {
        rule.bySettleDate = bySettle;
        return CLedgerAutoTest(rule, ask.Fn()).Test(row(5, 0, {}, 0, {}, d), v);
    };
    EXPECT_EQ(verdict(false), CLedgerAutoTest::Reject);
    EXPECT_EQ(verdict(true), CLedgerAutoTest::Accept);
    v.settleDate = QDate();
    EXPECT_EQ(verdict(true), CLedgerAutoTest::Reject); // no settlement date to measure to

    LedgerAutoRuleStruct confirm;
    confirm.numberAgree = false;
    confirm.confirmEach = true;
    for (const auto& [answer, expected] : {std::pair{PromptAnswer::Yes, CLedgerAutoTest::Accept},
                                           std::pair{PromptAnswer::No, CLedgerAutoTest::Reject},
                                           std::pair{PromptAnswer::Cancel, CLedgerAutoTest::Stop}}) {
        ask.answer = answer;
        EXPECT_EQ(CLedgerAutoTest(confirm, ask.Fn()).Test(row(5, 0), row(5, 0)), expected);
    }
    // Each confirmation asks once, and the first line of its question shows the voucher's summary,
    // settlement number and amount in tab-separated fields with two decimals.
    EXPECT_EQ(ask.asked.size(), 3);
    EXPECT_EQ(ask.asked.first(), QStringLiteral("总账凭证\t摘要:\t结算号:\t金额:5.00"));
}

TEST(LedgerVerifyScope, PeriodsAndAuxiliaryItemsAreChecked) {
    // Period 0 means no period was chosen on that end; a start later than the end, or auxiliary
    // checking with no item on, each has its own message, and an empty problem means the scope is
    // usable.
    const struct {
        int from, to;
        bool byAux, anyAux;
        const char* problem;
    } cases[] = {{0, 3, false, false, "请选择一个会计期间。"},
                 {2, 0, false, false, "请选择一个会计期间。"},
                 {5, 3, false, false, "开始会计期间:5 不能大于 终止会计期间:3"},
                 {3, 3, true, false, "至少要选择一个辅助核算项目。"},
                 {3, 5, true, true, ""},
                 {1, 12, false, false, ""}};
    for (const auto& c : cases) {
        LedgerVerifyScopeStruct s;
        s.periodFrom = c.from;
        s.periodTo = c.to;
        s.byAux = c.byAux;
        s.auxOn[LedgerVerifyScopeStruct::Supplier] = c.anyAux;
        EXPECT_EQ(s.Problem(), QString::fromUtf8(c.problem)) << c.from << "-" << c.to;
    }
    LedgerVerifyScopeStruct s;
    s.periodFrom = 2;
    s.periodTo = 4;
    EXPECT_EQ(s.PeriodText(), QStringLiteral("对账期间：第2~4期"));
}

} // namespace
