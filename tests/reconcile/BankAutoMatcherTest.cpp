/*
 * Checks CBankAutoMatcher::Run against literal, a walk over every pair of journal rows and
 * statement lines. Both use CBankAutoTest over random rows and rules, and each gets a Script with
 * the same answers. The results must agree on the pairs, the stop flag and the questions asked in
 * order, and Run must call its store callback once per pair in pair order. A second test shows
 * that a failing store ends the run and marks the result failed.
 */
#include "reconcile/BankAutoMatcher.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The walk over every pair, as the rules read: each unticked journal row in order takes the first unticked
// statement line in order that passes the tests.
CBankAutoMatcher::ResultStruct literal(const QList<BankVerifyRowStruct>& journal,
                                       const QList<BankVerifyRowStruct>& statement,
                                       const CBankAutoTest& test) {
    // Lines ticked beforehand count as taken from the start; ticked or ineligible journal rows are
    // skipped.
    CBankAutoMatcher::ResultStruct r;
    QList<bool> taken;
    for (const BankVerifyRowStruct& s : statement)
        taken << (s.checkFlag != 0);
    for (int j = 0; j < journal.size(); ++j) {
        if (journal[j].checkFlag != 0 || !test.Eligible(journal[j]))
            continue;
        for (int s = 0; s < statement.size(); ++s) {
            if (taken[s])
                continue;
            const CBankAutoTest::Verdict v = test.Test(journal[j], statement[s]);
            // Stop ends the whole walk at once, keeping the pairs found so far.
            if (v == CBankAutoTest::Stop) {
                r.stopped = true;
                return r;
            }
            // Accept takes the line and moves on to the next journal row; any other verdict tries
            // the next line.
            if (v == CBankAutoTest::Accept) {
                taken[s] = true;
                r.pairs << qMakePair(j, s);
                break;
            }
        }
    }
    return r;
}

// Answers from a fixed script, the N-th question the N-th answer, and keeps every question.
struct Script {
    // The answers to give, taken in turn and wrapping round; empty means every answer comes from
    // 0.
    QList<int> draws;
    QStringList asked;
    CBankAutoTest::Ask Fn() {
        return [this](const QString& text, PromptButtons buttons) {
            // Indexed before the question is recorded, so the N-th question gets draws[N mod
            // size]. For example, 4 gives No, 2 gives Yes, and 0 gives Cancel only for a
            // three-button question.
            const int k = draws.isEmpty() ? 0 : draws[asked.size() % draws.size()];
            asked << text;
            if (buttons == PromptButtons::YesNoCancel && k == 0)
                return PromptAnswer::Cancel;
            return k % 3 == 1 ? PromptAnswer::No : PromptAnswer::Yes;
        };
    }
};

BankVerifyRowStruct randomRow(QRandomGenerator& g, int id) {
    // Amounts cluster around 100, differing by fractions of a thousandth, next to a negative
    // amount, a tiny one and an unrelated one.
    static const double amounts[] = {100,     100.0004, 100.0005, 100.0009, 100.001,
                                     99.9991, 99.999,   50,       -100,     0.0004};
    // Settlement numbers that share endings, next to an empty one.
    static const char* numbers[] = {"", "1234", "AB1234", "5678", "12", "X5678"};
    static const char* units[] = {"", "甲", "乙"};
    BankVerifyRowStruct r;
    r.id = id;
    const double a = amounts[g.bounded(int(std::size(amounts)))];
    (g.bounded(2) ? r.debit : r.credit) = std::abs(a);
    // The negative amount ends up in the other column as a positive value.
    if (a < 0)
        std::swap(r.debit, r.credit);
    r.settleId = QString::fromLatin1(numbers[g.bounded(int(std::size(numbers)))]);
    r.settleTypeId = g.bounded(3);
    r.settleMode = r.settleTypeId ? QStringLiteral("方式%1").arg(r.settleTypeId) : QString();
    r.unitName = QString::fromUtf8(units[g.bounded(int(std::size(units)))]);
    r.date = QDate(2026, 3, 1).addDays(g.bounded(20));
    // About one row in ten starts already ticked.
    r.checkFlag = g.bounded(10) == 0 ? 1 : 0;
    return r;
}

TEST(BankAutoMatcher, SameMatchesAndQuestionsAsTheWalkOverAllPairs) {
    QRandomGenerator g(20261213);
    int matched = 0, stopped = 0, questions = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        QList<BankVerifyRowStruct> journal, statement;
        const int n = g.bounded(1, 40), m = g.bounded(1, 40);
        for (int k = 0; k < n; ++k)
            journal << randomRow(g, k);
        for (int k = 0; k < m; ++k)
            statement << randomRow(g, 1000 + k);
        BankAutoRuleStruct rule;
        rule.confirmEach = g.bounded(4) == 0;
        rule.numberAgree = g.bounded(2) == 0;
        rule.modeAgree = g.bounded(3) == 0;
        rule.unitAgree = g.bounded(3) == 0;
        rule.dateWindow = g.bounded(2) == 0;
        // Includes -1 days.
        rule.days = g.bounded(-1, 10);
        const CBankBillSense sense(g.bounded(2) == 1);
        const bool settleId4 = g.bounded(2) == 1;
        QList<int> draws;
        for (int k = 0; k < 50; ++k)
            draws << g.bounded(rule.confirmEach ? 12 : 3) + (rule.confirmEach ? 0 : 1);

        // Two scripts with the same draws so each side hears the same answers; the lambdas keep a
        // pointer to these locals.
        Script a{draws, {}}, b{draws, {}};
        QList<QPair<int, int>> storedInOrder;
        // The store callback records id pairs and always succeeds.
        const auto ours =
            CBankAutoMatcher::Run(journal, statement, CBankAutoTest(rule, sense, settleId4, a.Fn()),
                                  [&](const BankVerifyRowStruct& j, const BankVerifyRowStruct& s) {
                                      storedInOrder << qMakePair(j.id, s.id);
                                      return true;
                                  });
        const auto reference = literal(journal, statement, CBankAutoTest(rule, sense, settleId4, b.Fn()));
        // Pairs are journal and statement indices, not ids.
        ASSERT_EQ(ours.pairs, reference.pairs);
        ASSERT_EQ(ours.stopped, reference.stopped);
        ASSERT_EQ(a.asked, b.asked);
        ASSERT_EQ(storedInOrder.size(), ours.pairs.size());
        for (int k = 0; k < ours.pairs.size(); ++k)
            ASSERT_EQ(storedInOrder[k],
                      qMakePair(journal[ours.pairs[k].first].id, statement[ours.pairs[k].second].id));
        matched += int(ours.pairs.size());
        stopped += ours.stopped ? 1 : 0;
        questions += int(a.asked.size());
    }
    // The rounds must have exercised matches, questions and cancels, or the comparison proves little.
    EXPECT_GT(matched, 400);
    EXPECT_GT(questions, 400);
    EXPECT_GT(stopped, 10);
}

TEST(BankAutoMatcher, AFailedStoreStopsTheRunAfterTheMatchesBefore) {
    QList<BankVerifyRowStruct> journal, statement;
    for (int k = 0; k < 3; ++k) {
        BankVerifyRowStruct r;
        r.id = k;
        r.debit = 10;
        r.settleId = QStringLiteral("1");
        journal << r;
        r.id = 100 + k;
        statement << r;
    }
    int calls = 0;
    // An empty rule and no Ask function; the three rows are identical on each side.
    const auto result = CBankAutoMatcher::Run(
        journal, statement, CBankAutoTest({}, CBankBillSense(false), false, {}),
        [&](const BankVerifyRowStruct&, const BankVerifyRowStruct&) { return ++calls < 2; });
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(calls, 2);
    // The pair whose store failed is still in the result.
    EXPECT_EQ(result.pairs, (QList<QPair<int, int>>{{0, 0}, {1, 1}}));
}

} // namespace
