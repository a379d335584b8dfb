// The automatic reconciliation in memory: the indexed matcher against the walk over all pairs, on a usual
// shape (most lines match, amounts repeat, numbers must agree) and on the worst shape (one amount
// everywhere), at 20k and 40k rows a side. Both must find the same matches; the time ratio of 40k to 20k
// shows how each grows.
#include "reconcile/BankAutoMatcher.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

struct Shape {
    QList<BankVerifyRowStruct> journal, statement;
};

Shape makeShape(int n, bool worst) {
    QRandomGenerator g(7);
    Shape s;
    for (int k = 0; k < n; ++k) {
        BankVerifyRowStruct j;
        j.id = k + 1;
        j.debit = worst ? 100 : double(g.bounded(1, 500)) * 10; // repeated amounts
        j.settleId = worst ? QString() : QString::number(g.bounded(1, n));
        j.date = QDate(2026, 1, 1).addDays(g.bounded(360));
        BankVerifyRowStruct b = j;
        b.id = n + k + 1;
        if (g.bounded(10) == 0)
            b.debit += 1; // a tenth has no partner
        s.journal << j;
        s.statement << b;
    }
    // The statement in its own order.
    for (int k = n - 1; k > 0; --k)
        s.statement.swapItemsAt(k, g.bounded(k + 1));
    return s;
}

int literal(const Shape& s, const CBankAutoTest& test) {
    QList<bool> taken(s.statement.size(), false);
    int found = 0;
    for (const BankVerifyRowStruct& j : s.journal) {
        if (!test.Eligible(j))
            continue;
        for (int k = 0; k < s.statement.size(); ++k) {
            if (!taken[k] && test.Test(j, s.statement[k]) == CBankAutoTest::Accept) {
                taken[k] = true;
                ++found;
                break;
            }
        }
    }
    return found;
}

void run(benchmark::State& state, bool indexed) {
    const int n = int(state.range(0));
    const bool worst = state.range(1) != 0;
    const Shape s = makeShape(n, worst);
    BankAutoRuleStruct rule;
    rule.numberAgree = !worst;
    const CBankAutoTest test(rule, CBankBillSense(false), false, {});
    int found = 0;
    for (auto _ : state)
        found = indexed ? int(CBankAutoMatcher::Run(s.journal, s.statement, test).pairs.size())
                        : literal(s, test);
    state.counters["matches"] = found;
    if (indexed && n <= 20000 &&
        int(CBankAutoMatcher::Run(s.journal, s.statement, test).pairs.size()) != literal(s, test))
        state.SkipWithError("the matcher and the walk over all pairs disagree");
}

void BM_Indexed(benchmark::State& state) {
    run(state, true);
}
void BM_Literal(benchmark::State& state) {
    run(state, false);
}

} // namespace

BENCHMARK(BM_Indexed)
    ->Args({20000, 0})
    ->Args({40000, 0})
    ->Args({20000, 1})
    ->Args({40000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_Literal)
    ->Args({20000, 0})
    ->Args({40000, 0})
    ->Args({20000, 1})
    ->Args({40000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_MAIN();
