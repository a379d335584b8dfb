// The automatic reconciliation in memory: the indexed matcher against the walk over all pairs, on a usual
// shape (most lines match, amounts repeat, numbers must agree) and on the worst shape (one amount
// everywhere), at 20k and 40k rows a side. Both must find the same matches; the time ratio of 40k to 20k
// shows how each grows.
// Then end to end on the embedded engine and, when PAVLIN_TEST_PG_* name a server, on PostgreSQL: the usual
// shape written to an account set, read back, matched and each match stored as its job, at N and 2N rows a
// side (N = PAVLIN_BENCH_ROWS, default 5,000).
#include "db/AdoConnection.h"
#include "db/DbServer.h"
#include "db/Schema.h"
#include "journal/AcctPeriod.h"
#include "journal/JournalContext.h"
#include "platform/LocalTimeZone.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "reconcile/BankAutoMatcher.h"
#include "reconcile/BankVerifyFlow.h"
#include "reconcile/BankVerifyList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The two sides of one reconciliation, journal rows and statement rows, made as copies of each
// other.
struct Shape {
    QList<BankVerifyRowStruct> journal, statement;
};

Shape makeShape(int n, bool worst) {
    // The fixed seed 7 gives the same rows on every call, so the indexed and literal runs and both
    // sizes see repeatable data.
    QRandomGenerator g(7);
    Shape s;
    for (int k = 0; k < n; ++k) {
        BankVerifyRowStruct j;
        j.id = k + 1;
        // In the usual shape, amounts are multiples of 10 from 10 to 4990, so many rows share one.
        // The worst shape puts 100 on every row and leaves settlement numbers empty.
        j.debit = worst ? 100 : double(g.bounded(1, 500)) * 10; // repeated amounts
        // bounded(1, n) yields 1 to n - 1, so settlement numbers repeat as well.
        j.settleId = worst ? QString() : QString::number(g.bounded(1, n));
        j.date = QDate(2026, 1, 1).addDays(g.bounded(360));
        // Each statement row starts as a copy of its journal row, with an ID after all journal
        // IDs, n + k + 1.
        BankVerifyRowStruct b = j;
        b.id = n + k + 1;
        // About one row in ten gets 1 added. 4990 becomes 4991, which no multiple of 10 equals,
        // and in the worst shape 100 becomes 101, so no journal amount equals it.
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

// The reference walk: each eligible journal row takes the first untaken statement row the test
// accepts, trying statement rows in order. At 20000 rows a side, a row without a partner costs
// 20000 tests.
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

// range(0) is the rows per side, and a nonzero range(1) picks the worst shape. The shape is built
// outside the timed loop.
void run(benchmark::State& state, bool indexed) {
    const int n = int(state.range(0));
    const bool worst = state.range(1) != 0;
    const Shape s = makeShape(n, worst);
    BankAutoRuleStruct rule;
    // Number agreement is required only in the usual shape, since the worst shape has no
    // settlement numbers.
    rule.numberAgree = !worst;
    const CBankAutoTest test(rule, CBankBillSense(false), false, {});
    int found = 0;
    // Each timed iteration reruns the whole match; found keeps the last count for the matches
    // counter.
    for (auto _ : state)
        found = indexed ? int(CBankAutoMatcher::Run(s.journal, s.statement, test).pairs.size())
                        : literal(s, test);
    state.counters["matches"] = found;
    // Outside the timing, up to 20000 rows the indexed result's pair count is compared with the
    // walk's; a difference marks the case as failed.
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

// Each Args pair is rows a side and the shape flag. The indexed matcher runs three iterations per
// case and the walk one.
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
namespace {

// Writes the shape's rows to ACCT in one transaction.
bool fill(CAdoConnection& c, int acct, const Shape& s) {
    // Both sides go into one transaction, journal rows with AcctType 1 and statement rows with 2.
    // Period is the date's month.
    c.BeginTrans();
    for (const auto& [rows, kind] : {std::pair{&s.journal, 1}, std::pair{&s.statement, 2}}) {
        for (const BankVerifyRowStruct& r : *rows) {
            // A failed insert returns false at once.
            if (!c.Execute(
                    "INSERT INTO CN_AcctBook (AcctID, AcctType, AcctDate, Period, Debit, FDebit, SettleID, "
                    "Summary) VALUES (?,?,?,?,?,?,?,'bench')",
                    {acct, kind, r.date.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"), r.date.month(),
                     r.debit, r.debit, r.settleId}))
                return false;
        }
    }
    return c.CommitTrans();
}

// Builds one database per size, and the name carries n so the two sizes never share one. Load and
// in-memory match are timed separately, then the whole automatic command, whose time is stored in
// total for the doubling ratio.
bool endToEnd(const char* engine, int n, CDbServer& admin, double& total) {
    const QString name = QStringLiteral("pavlin_rbench_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
    if (admin.DatabaseExists(name))
        admin.DropDatabase(name);
    if (!admin.CreateEmptyDatabase(name)) {
        std::printf("%s: cannot create the database: %s\n", engine, qPrintable(admin.LastError()));
        return false;
    }
    bool ok = false;
    {
        CAdoConnection c;
        c.CreateConnection();
        QString error;
        // The steps chain with &&: schema, natural periods for 2026, then one bank account whose
        // ID is read back as the highest in CN_AcctInfo.
        ok = admin.OpenDatabase(c, name) && CSchema::Apply(CSchema::Account, c, &error) &&
             CAcctPeriod(&c).CreateNatural(2026) &&
             c.Execute("INSERT INTO CN_AcctInfo (AcctName, AcctType, CreateDate, IsUsed, BankAcct) VALUES "
                       "('bench', 1, '2026-01-01 00:00:00', 1, '6222')");
        const int acct = ok ? c.QueryLong("SELECT MAX(ID) FROM CN_AcctInfo") : 0;
        // The usual shape with the same seed, so the rows match those of the in-memory benchmark
        // at the same n.
        const Shape s = makeShape(n, false);
        ok = ok && acct > 0 && fill(c, acct, s);
        JournalContext ctx;
        ctx.connection = &c;
        ctx.userName = QStringLiteral("bench");
        ctx.year = 2026;
        // Every right check passes, so permissions never stop the flow.
        ctx.hasRight = [](const QString&, const QString&, const QString&) { return true; };
        BankAutoRuleStruct rule;
        QElapsedTimer t;
        // The parts on their own (nothing stored), then the whole command.
        t.start();
        CBankVerifyList list(&c);
        ok = ok && list.Load(acct, {}, {}, CBankVerifyList::Unreconciled);
        const double load = t.nsecsElapsed() / 1e9;
        t.restart();
        // The test is built from what the list loaded, so inMemory can be compared with the stored
        // count below.
        const CBankAutoTest test(rule, list.Sense(), list.SettleId4(), {});
        const int inMemory = int(CBankAutoMatcher::Run(list.Journal(), list.Statement(), test).pairs.size());
        const double match = t.nsecsElapsed() / 1e9;
        t.restart();
        // The command reloads, matches and stores on its own. A skipped run yields -1, so the
        // check below fails.
        const int stored = ok ? CBankVerifyFlow(ctx).Auto(acct, {}, {}, rule) : -1;
        total = t.nsecsElapsed() / 1e9;
        // One distinct job ID per stored match is expected: 3000 stored matches must give 3000
        // jobs in CN_CBRelate.
        const int jobs = c.QueryLong("SELECT COUNT(DISTINCT JobID) FROM CN_CBRelate");
        ok = ok && stored == inMemory && jobs == stored;
        std::printf(
            "%-10s %6d rows a side: load %.3f s, match %.3f s, whole run (load, match, store) %.3f s, "
            "%d matches stored%s\n",
            engine, n, load, match, total, stored, ok ? "" : " (FAILED)");
        if (!ok)
            std::printf("%s: %s %s\n", engine, qPrintable(error), qPrintable(c.ErrorText()));
    }
    admin.DropDatabase(name);
    return ok;
}

bool endToEnd(const char* engine, const QString& server, const QString& user, const QString& password) {
    CDbServer admin(server, user, password);
    // Rows per side from PAVLIN_BENCH_ROWS, or 5000 when it is unset or not positive. The 2n run
    // is skipped if the n run fails.
    const int n = qEnvironmentVariableIntValue("PAVLIN_BENCH_ROWS") > 0
                      ? qEnvironmentVariableIntValue("PAVLIN_BENCH_ROWS")
                      : 5000;
    double once = 0, twice = 0;
    const bool ok = endToEnd(engine, n, admin, once) && endToEnd(engine, 2 * n, admin, twice);
    // Worked ratio: 1.20 s at n and 2.50 s at 2n print 2.08x.
    if (ok)
        std::printf("%-10s doubling the rows: %.2fx the time\n", engine, twice / once);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    // Google Benchmark takes its own flags from argc and argv, and the in-memory cases run before
    // any database is created.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The temporary directory is made only after the benchmarks, and the data and home variables
    // point there for the end-to-end runs.
    QTemporaryDir data;
    qputenv("PAVLIN_DATA", data.path().toUtf8());
    qputenv("PAVLIN_HOME", data.path().toUtf8());
    CScriptedPrompt prompt;
    SetPrompt(&prompt);
    bool ok = endToEnd("sqlite", QStringLiteral("(local)"), QStringLiteral("sa"), QString());
    const QString host = qEnvironmentVariable("PAVLIN_TEST_PG_HOST");
    if (!host.isEmpty())
        ok = endToEnd("postgresql",
                      host + ':' + qEnvironmentVariable("PAVLIN_TEST_PG_PORT", QStringLiteral("5432")),
                      qEnvironmentVariable("PAVLIN_TEST_PG_USER"),
                      qEnvironmentVariable("PAVLIN_TEST_PG_PASSWORD")) &&
             ok;
    if (!ok)
        std::printf("messages: %s\n", qPrintable(prompt.Messages().join(" | ")));
    // The global prompt is cleared before the local prompt object is destroyed.
    SetPrompt(nullptr);
    return ok ? 0 : 1;
}
