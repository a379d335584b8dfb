// The journal list of one account over a year (opening row, day, month and year totals, both running
// balances, the row model of the journal window) against a plain SELECT * FROM CN_AcctBookView of the same
// rows in the same order read through CAdoRecordSet, at 100,000 and 200,000 entries, on the embedded engine
// and, when PAVLIN_TEST_PG_* name a server, on PostgreSQL. The list should stay within 2 times the plain
// read, and twice the entries within 2.3 times the time. Each figure is the best of a few runs.
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbServer.h"
#include "db/Schema.h"
#include "journal/AcctBookListSource.h"
#include "journal/AcctPeriod.h"
#include "platform/LocalTimeZone.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "widgets/ListModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int kRuns = 3;

const QStringList kKeys = {
    "ID",      "Kind",      "AcctDate", "Period",  "CashNo",     "Voucher",   "Summary",    "Mark",   "Debit",
    "Credit",  "Direction", "Balance",  "Rate",    "SettleMode", "SettleID",  "Dept",       "Person", "Unit",
    "Project", "Audited",   "Auditor",  "Cashier", "Signed",     "InOutDate", "VoucherMade"};

int newAcct(CAdoConnection& c, const QString& name) {
    return c.QueryLong(
        "INSERT INTO CN_AcctInfo (AcctName,AcctType,Period,PreBalance,PreDebit,PreCredit,"
        "PreBankBalance,FPreBalance,FPreDebit,FPreCredit,FPreBankBalance,CreateDate,IsUsed,"
        "IsFreeze,BankAcct) VALUES (?,1,1,1000,0,0,1000,1000,0,0,1000,'2026-01-01 00:00:00',1,0,?) "
        "RETURNING ID",
        {name, name});
}

// N entries over the year, several a day, in multi-row statements inside one transaction.
bool fill(CAdoConnection& c, int acct, int n) {
    if (c.BeginTrans() != 1)
        return false;
    constexpr int chunk = 100;
    QStringList values;
    for (int i = 0; i < chunk; ++i)
        values << QStringLiteral("(?,1,?,?,?,?,?,?,?,?,1,?,0,0,0,0)");
    QSqlQuery q(c.Database());
    if (!q.prepare("INSERT INTO CN_AcctBook (AcctID,AcctType,AcctDate,Period,VoucherNum,CashNum,Debit,Credit,"
                   "FDebit,FCredit,ExchangeRate,Summary,IsDelete,RectifyType,IsAudited,CBCheckFlag) VALUES " +
                   values.join(',')))
        return false;
    for (int start = 0; start < n; start += chunk) {
        int b = 0;
        for (int i = start; i < start + chunk; ++i) {
            const QDate day = QDate(2026, 1, 1).addDays(int(qint64(i) * 365 / n));
            const double debit = i % 3 ? (i % 1000) + 0.25 : 0, credit = i % 3 ? 0 : (i % 700) + 0.5;
            q.bindValue(b++, acct);
            q.bindValue(b++, day.toString("yyyy-MM-dd 00:00:00"));
            q.bindValue(b++, day.month());
            q.bindValue(b++, i % 50);
            q.bindValue(b++, i + 1);
            q.bindValue(b++, debit);
            q.bindValue(b++, credit);
            q.bindValue(b++, debit);
            q.bindValue(b++, credit);
            q.bindValue(b++, QStringLiteral("摘要%1").arg(i));
        }
        if (!q.exec())
            return false;
    }
    return c.CommitTrans();
}

// Wall seconds and this thread's processor seconds of one run. On a loaded machine the processor time is
// the steadier figure; it leaves out a server's work, so it only tells on the embedded engine.
struct TimeStruct {
    double wall = 1e9, cpu = 1e9;
    void KeepBest(const TimeStruct& t) {
        wall = std::min(wall, t.wall);
        cpu = std::min(cpu, t.cpu);
    }
};

double threadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

TimeStruct timed(const std::function<bool()>& work, bool& ok) {
    QElapsedTimer t;
    const double cpu = threadCpu();
    t.start();
    ok = work() && ok;
    return {t.nsecsElapsed() / 1e9, threadCpu() - cpu};
}

// The journal window's work: the list with its totals and balances, then the row model.
bool buildList(CAdoConnection& c, int acct, int& rows) {
    CAcctBookListSource source(&c);
    source.SetRange(acct, QDate(2026, 1, 1), QDate(2026, 12, 31));
    ListColumns columns;
    for (const QString& key : kKeys) {
        ListColumnStruct col;
        col.key = key;
        columns << col;
    }
    CListModel model;
    model.SetColumns(columns);
    QString error;
    if (!model.Load(source, error))
        return false;
    rows = model.RowShownCount();
    return rows > 0;
}

// The same entries in the same order, every field read.
bool plainSelect(CAdoConnection& c, int acct, int& rows) {
    CAdoRecordSet rs(&c);
    if (!rs.Open(
            "SELECT * FROM CN_AcctBookView WHERE AcctID=? AND IsDelete<>1 AND AcctType<>2 AND AcctDate>=? "
            "AND AcctDate<? ORDER BY AcctDate ASC, VoucherNum ASC, ID ASC",
            {acct, QStringLiteral("2026-01-01 00:00:00"), QStringLiteral("2027-01-01 00:00:00")}))
        return false;
    const int fields = rs.FieldCount();
    rows = 0;
    QVariant keep;
    for (; !rs.IsEOF(); rs.MoveNext(), ++rows) {
        for (int f = 0; f < fields; ++f)
            keep = rs.Value(f);
    }
    return rows > 0;
}

bool run(const char* engine, const QString& server, const QString& user, const QString& password) {
    CDbServer admin(server, user, password);
    const QString name = QStringLiteral("pavlin_journal_bench_%1").arg(QCoreApplication::applicationPid());
    if (admin.DatabaseExists(name))
        admin.DropDatabase(name);
    if (!admin.CreateEmptyDatabase(name)) {
        std::printf("%s: cannot create the database: %s\n", engine, qPrintable(admin.LastError()));
        return false;
    }
    bool ok = true;
    {
        CAdoConnection c;
        c.CreateConnection();
        QString error;
        ok = admin.OpenDatabase(c, name) && CSchema::Apply(CSchema::Account, c, &error) &&
             CAcctPeriod(&c).CreateNatural(2026);
        double list100 = 0;
        for (const int n : {100000, 200000}) {
            if (!ok)
                break;
            const int acct = newAcct(c, QStringLiteral("账户%1").arg(n));
            ok = acct > 0 && fill(c, acct, n);
            if (ok && c.Engine() == DbEngine::Postgres)
                ok = c.Execute("ANALYZE");
            int listRows = 0, plainRows = 0;
            // One warm-up read, then the best of a few runs of each: the machine is shared.
            timed([&] { return plainSelect(c, acct, plainRows); }, ok);
            TimeStruct plainTime, listTime;
            for (int run = 0; run < kRuns && ok; ++run) {
                plainTime.KeepBest(timed([&] { return plainSelect(c, acct, plainRows); }, ok));
                listTime.KeepBest(timed([&] { return buildList(c, acct, listRows); }, ok));
            }
            const double plain = plainTime.wall, list = listTime.wall;
            if (n == 100000)
                list100 = list;
            std::printf(
                "%-10s %6d entries  list %6.3f s (%d rows)  plain select %6.3f s (%d rows)  ratio %.2f "
                "%s  [processor time: list %.3f s, plain %.3f s, ratio %.2f]%s\n",
                engine, n, list, listRows, plain, plainRows, list / plain,
                list / plain <= 2 ? "(within 2x)" : "(OVER 2x)", listTime.cpu, plainTime.cpu,
                listTime.cpu / plainTime.cpu,
                n == 200000 ? qPrintable(QStringLiteral("  time x%1 for twice the entries%2")
                                             .arg(list / list100, 0, 'f', 2)
                                             .arg(list / list100 <= 2.3 ? " (within 2.3x)" : " (OVER 2.3x)"))
                            : "");
        }
        if (!ok)
            std::printf("%s: benchmark failed: %s %s\n", engine, qPrintable(error),
                        qPrintable(c.ErrorText()));
    }
    admin.DropDatabase(name);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QTemporaryDir data, home;
    qputenv("PAVLIN_DATA", data.path().toUtf8());
    qputenv("PAVLIN_HOME", home.path().toUtf8());
    CScriptedPrompt prompt;
    SetPrompt(&prompt);
    bool ok = run("sqlite", QStringLiteral("(local)"), QStringLiteral("sa"), QString());
    const QString host = qEnvironmentVariable("PAVLIN_TEST_PG_HOST");
    if (!host.isEmpty()) {
        const QString server =
            host + ':' + qEnvironmentVariable("PAVLIN_TEST_PG_PORT", QStringLiteral("5432"));
        ok = run("postgresql", server, qEnvironmentVariable("PAVLIN_TEST_PG_USER"),
                 qEnvironmentVariable("PAVLIN_TEST_PG_PASSWORD")) &&
             ok;
    }
    if (!ok)
        std::printf("messages: %s\n", qPrintable(prompt.Messages().join(" | ")));
    SetPrompt(nullptr);
    return ok ? 0 : 1;
}
