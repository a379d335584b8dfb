// The record query (pivot of print records into one row per record, rows and sums in memory) against a
// hand-written GROUP BY pivot over the same rows run by the engine's own command-line client with its output
// discarded, on the embedded engine and, when PAVLIN_TEST_PG_* name a server, on PostgreSQL. Records of 20
// parts are made inside the engine; the run is repeated at twice the records. Goal: within 2x.
#include "db/AdoConnection.h"
#include "db/DbServer.h"
#include "db/Schema.h"
#include "platform/LocalTimeZone.h"
#include "print/PrintQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Every generated record is stored under this note id, and both the query and the hand pivot
// filter on it.
const QString kNote = QStringLiteral("{BE7C4000-0000-4000-8000-000000000001}");
constexpr int kParts = 20;

// Uses PAVLIN_BENCH_RECORDS when it is positive; otherwise 100000.
int recordCount() {
    const int n = qEnvironmentVariableIntValue("PAVLIN_BENCH_RECORDS");
    return n > 0 ? n : 100000;
}

// Parts 1-14 text, 15-16 amounts, 17-18 number codes, 19-20 dates.
int partType(int k) {
    // For example, k = 3 gives 0, k = 15 gives 4, k = 17 gives 1 and k = 19 gives 2.
    return k <= 14 ? 0 : k <= 16 ? 4 : k <= 18 ? 1 : 2;
}

// One entry per part, named 部件01 to 部件20 with two zero-padded digits, with its type and a fourth
// field that is true only for the amount parts (type 4).
QList<PrintQueryPartStruct> parts() {
    QList<PrintQueryPartStruct> out;
    for (int k = 1; k <= kParts; ++k)
        out << PrintQueryPartStruct{QStringLiteral("部件%1").arg(k, 2, 10, QChar('0')), QString(),
                                    partType(k), partType(k) == 4};
    return out;
}

// N more records of 20 parts each, made by the engine from a generated series.
bool addRecords(CAdoConnection& c, int from, int n) {
    // The engine decides the SQL dialect of every fragment below.
    const bool pg = c.Engine() == DbEngine::Postgres;
    // Yields the values from + 1 to from + N. For example, from = 100000 and N = 100000 gives
    // 100001–200000. SQLite gets the same range from a recursive CTE.
    const QString series =
        pg ? QStringLiteral("SELECT generate_series(%1, %2) AS i").arg(from + 1).arg(from + n)
           : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM s WHERE i < %2) "
                            "SELECT i FROM s")
                 .arg(from + 1)
                 .arg(from + n);
    // i % 366 spreads the records over 366 consecutive days starting 2024-01-01.
    const QString day = pg ? QStringLiteral("CAST('2024-01-01' AS DATE) + (i % 366)")
                           : QStringLiteral("datetime('2024-01-01', '+' || (i % 366) || ' days')");
    const QString time =
        pg ? QStringLiteral("CAST('2024-01-01 08:00:00' AS TIMESTAMP) + (i % 366) * interval '1 day'")
           : QStringLiteral("datetime('2024-01-01 08:00:00', '+' || (i % 366) || ' days')");
    // Twenty constant rows, one per part, with names padded the same way as in parts(), so the
    // query finds them.
    QStringList partRows;
    for (int k = 1; k <= kParts; ++k)
        partRows << QStringLiteral("SELECT %1 AS k, '部件%2' AS name, %3 AS t")
                        .arg(k)
                        .arg(k, 2, 10, QChar('0'))
                        .arg(partType(k));
    // The value depends on the part type. For an info row with ID 12345: part 3 (text) gives
    // 文本345-3, an amount part gives 2345.25, a code part gives 0012345, and a date part gives the
    // first 10 characters of PrintTime.
    const QString value = QStringLiteral(
        "CASE P.t WHEN 0 THEN '文本' || CAST(I.ID % 1000 AS VARCHAR(10)) || '-' || CAST(P.k AS VARCHAR(3)) "
        "WHEN 4 THEN CAST(I.ID % 5000 AS VARCHAR(10)) || '.25' WHEN 1 THEN '00' || CAST(I.ID AS VARCHAR(12)) "
        "ELSE substr(CAST(I.PrintTime AS VARCHAR(30)), 1, 10) END");
    // Any result of 0 or less from BeginTrans counts as failure.
    if (c.BeginTrans() <= 0)
        return false;
    // Info rows are inserted first. The list rows then cross join those info rows with the 20 part
    // rows, limited to IDs above FROM, so a second call adds parts only for info rows beyond the
    // first FROM IDs.
    const bool ok =
        c.Execute(
            QStringLiteral(
                "INSERT INTO CN_NotePrintInfo (UserID, NoteID, NoteName, PrintDate, PrintTime, HostName, "
                "UserName, PrintType, IsCancel) SELECT i % 4, '%1', '转账支票', %2, %3, 'ws' || "
                "CAST(i % 3 AS VARCHAR(2)), '出纳' || CAST(i % 4 AS VARCHAR(2)), 0, 0 FROM (%4) S")
                .arg(kNote, day, time, series)) &&
        c.Execute(QStringLiteral(
                      "INSERT INTO CN_NotePrintList (InfoID, PartName, DataType, DataValue) SELECT I.ID, "
                      "P.name, P.t, %1 FROM CN_NotePrintInfo I CROSS JOIN (%2) P WHERE I.ID > %3")
                      .arg(value, partRows.join(QStringLiteral(" UNION ALL ")))
                      .arg(from));
    // On failure both inserts are rolled back together.
    if (!ok) {
        c.RollbackTrans();
        return false;
    }
    // On PostgreSQL, ANALYZE runs after the commit so the planner's statistics cover the new rows.
    return c.CommitTrans() && (!pg || c.Execute("ANALYZE"));
}

// The pivot as one would write it by hand.
QString handPivot() {
    // Each part gets one MAX(CASE …) column. GROUP BY I.ID collapses a record's 20 list rows into
    // one row. The info fields are the same within a group, so MAX just picks that value.
    QStringList cols;
    for (int k = 1; k <= kParts; ++k)
        cols << QStringLiteral("MAX(CASE WHEN L.PartName = '部件%1' THEN L.DataValue END)")
                    .arg(k, 2, 10, QChar('0'));
    return QStringLiteral(
               "SELECT I.ID, MAX(I.NoteName), MAX(I.PrintDate), MAX(I.PrintTime), MAX(I.HostName), "
               "MAX(I.UserName), %1 FROM CN_NotePrintInfo I JOIN CN_NotePrintList L ON L.InfoID = I.ID "
               "WHERE I.NoteID = '%2' AND I.IsCancel = 0 GROUP BY I.ID ORDER BY I.ID;")
        .arg(cols.join(QStringLiteral(", ")), kNote);
}

// Runs the hand pivot through sqlite3 or psql with its output sent to the null device. The timing
// includes starting the process.
double runClient(const QString& engine, const QString& database, bool& ok) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QStringList args;
    QString program;
    if (engine == "sqlite") {
        program = QStringLiteral("sqlite3");
        // The SQLite client is given the database file and the query as its two arguments.
        args << CDbServer::SqliteFile(database) << handPivot();
    } else {
        program = QStringLiteral("psql");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // psql reads the password from PGPASSWORD, so it never appears on the command line.
        env.insert("PGPASSWORD", qEnvironmentVariable("PAVLIN_TEST_PG_PASSWORD"));
        p.setProcessEnvironment(env);
        // -q, -A and -t ask psql for quiet, unaligned output with rows only. The database name is
        // given in lower case.
        args << "-q"
             << "-A"
             << "-t"
             << "-h" << qEnvironmentVariable("PAVLIN_TEST_PG_HOST") << "-p"
             << qEnvironmentVariable("PAVLIN_TEST_PG_PORT", "5432") << "-U"
             << qEnvironmentVariable("PAVLIN_TEST_PG_USER") << "-d" << database.toLower() << "-c"
             << handPivot();
    }
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    // Waits at most 600000 ms, which is 10 minutes. The run succeeds only with a normal exit and
    // exit code 0, and the result is ANDed into OK.
    ok = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && ok;
    if (!ok)
        std::printf("%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
    // The elapsed time is returned even when the client failed.
    return timer.nsecsElapsed() / 1e9;
}

// Times one run of the query over the Records store. The run counts only if it succeeded, returned
// EXPECTED rows and reports sums.
double runQuery(CAdoConnection& c, int expected, PrintQueryResultStruct& last, bool& ok) {
    QElapsedTimer timer;
    timer.start();
    last = CPrintQuery(c, PrintStoreKind::Records).Run(kNote, parts(), {}, "bench");
    const double s = timer.nsecsElapsed() / 1e9;
    ok = ok && last.ok && last.rows.size() == expected && last.hasSums;
    if (!last.ok)
        std::printf("query failed: %s\n", qPrintable(last.error));
    return s;
}

// Each round runs the query, then the client. The query result of the fastest round is kept for
// its step timings, and the client's best time is kept separately.
void measure(const char* engine, CAdoConnection& c, const QString& database, int records, bool& ok) {
    const int rounds = qMax(1, qEnvironmentVariableIntValue("PAVLIN_BENCH_ROUNDS") ?: 3);
    double ours = 1e9, hand = 1e9;
    PrintQueryResultStruct best;
    for (int round = 0; ok && round < rounds; ++round) {
        PrintQueryResultStruct r;
        const double s = runQuery(c, records, r, ok);
        if (s < ours) {
            ours = s;
            best = r;
        }
        hand = qMin(hand, runClient(QString::fromLatin1(engine), database, ok));
    }
    if (!ok)
        return;
    // For example, a query of 1.2 s against a hand pivot of 0.8 s gives ratio 1.50, which is
    // within 2x.
    std::printf("%-10s %7d records: query %.3f s, hand-written pivot %.3f s, ratio %.2f %s\n", engine,
                records, ours, hand, ours / hand, ours / hand <= 2.0 ? "(within 2x)" : "(OVER 2x)");
    QStringList steps;
    // Each step is a name paired with microseconds, printed in ms with one decimal. For example,
    // 15234 becomes "15.2 ms".
    for (const auto& s : best.stepMicroseconds)
        steps << QStringLiteral("%1 %2 ms").arg(s.first).arg(s.second / 1000.0, 0, 'f', 1);
    std::printf("%-10s %7d records: steps %s\n", engine, records, qPrintable(steps.join(", ")));
}

// Works on a fresh database: it measures N records, then adds N more and measures again at 2N.
bool run(const char* engine, const QString& server, const QString& user, const QString& password) {
    const int n = recordCount();
    CDbServer admin(server, user, password);
    const QString name = QStringLiteral("pavlin_qbench_%1").arg(QCoreApplication::applicationPid());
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
        ok =
            admin.OpenDatabase(c, name) && CSchema::Apply(CSchema::Account, c, &error) && addRecords(c, 0, n);
        if (ok)
            measure(engine, c, name, n, ok);
        // The second call's series runs from N + 1 to 2N.
        ok = ok && addRecords(c, n, n);
        if (ok)
            measure(engine, c, name, 2 * n, ok);
        if (!ok)
            std::printf("%s: benchmark failed: %s %s\n", engine, qPrintable(error),
                        qPrintable(c.ErrorText()));
    }
    // The database is dropped whether or not the run succeeded.
    admin.DropDatabase(name);
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    // The data directory is temporary and is removed when main returns.
    qputenv("PAVLIN_DATA", data.path().toUtf8());
    bool ok = run("sqlite", QStringLiteral("(local)"), QStringLiteral("sa"), QString());
    const QString host = qEnvironmentVariable("PAVLIN_TEST_PG_HOST");
    if (!host.isEmpty()) {
        const QString server =
            host + ':' + qEnvironmentVariable("PAVLIN_TEST_PG_PORT", QStringLiteral("5432"));
        // run is called before && ok, so the PostgreSQL pass happens even when the embedded pass
        // failed.
        ok = run("postgresql", server, qEnvironmentVariable("PAVLIN_TEST_PG_USER"),
                 qEnvironmentVariable("PAVLIN_TEST_PG_PASSWORD")) &&
             ok;
    }
    return ok ? 0 : 1;
}
