// Rows per second through the recordset (AddNew/SetValue/Update, Open/MoveNext/GetValue) against plain bound
// Qt SQL statements, on the embedded engine and, when PAVLIN_TEST_PG_* name a server, on PostgreSQL.
// The recordset path should stay within 1.5 times the plain path's time.
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbServer.h"
#include "db/SqlDialect.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// Uses PAVLIN_BENCH_ROWS when it is positive. An unset, zero, negative or non-numeric value (read
// as 0) falls back to 200000.
int rowCount() {
    const int n = qEnvironmentVariableIntValue("PAVLIN_BENCH_ROWS");
    return n > 0 ? n : 200000;
}

// ANDs the work's result into OK, so one failure stays recorded across later calls. The elapsed
// time is returned even when the work fails.
double seconds(const std::function<bool()>& work, bool& ok) {
    QElapsedTimer timer;
    timer.start();
    // work() is called before the && test, so it still runs when OK is already false.
    ok = work() && ok;
    return timer.nsecsElapsed() / 1e9;
}

QString nameOf(int i) {
    return QStringLiteral("row %1").arg(i);
}

// The recordset path sets a QDateTime parsed from this text, while the plain path binds the text
// itself.
const QString kMade = QStringLiteral("2024-05-06 07:08:09");

// Opening a query that matches no rows (WHERE 1 = 0) gives the recordset the columns of T_BenchA.
// Rows are then added one at a time through AddNew, SetValue and Update inside one transaction.
// The function returns false at the first call that fails.
bool insertThroughRecordset(CAdoConnection& c, int n) {
    if (c.BeginTrans() != 1)
        return false;
    CAdoRecordSet rs(&c);
    if (!rs.Open(QStringLiteral("SELECT * FROM T_BenchA WHERE 1 = 0")))
        return false;
    const QDateTime made = QDateTime::fromString(kMade, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (int i = 0; i < n; ++i) {
        if (!rs.AddNew() || !rs.SetValue(QStringLiteral("Name"), nameOf(i)) ||
            !rs.SetValue(QStringLiteral("Amount"), i * 0.25) || !rs.SetValue(QStringLiteral("Qty"), i) ||
            !rs.SetValue(QStringLiteral("Made"), made) || !rs.Update())
            return false;
    }
    rs.Close();
    return c.CommitTrans();
}

bool insertPlain(CAdoConnection& c, int n) {
    if (c.BeginTrans() != 1)
        return false;
    {
        // The enclosing block destroys the query before CommitTrans runs.
        QSqlQuery q(c.Database());
        if (!q.prepare(QStringLiteral("INSERT INTO T_BenchB (Name, Amount, Qty, Made) VALUES (?, ?, ?, ?)")))
            return false;
        for (int i = 0; i < n; ++i) {
            q.bindValue(0, nameOf(i));
            q.bindValue(1, i * 0.25);
            q.bindValue(2, i);
            q.bindValue(3, kMade);
            if (!q.exec())
                return false;
        }
    }
    return c.CommitTrans();
}

// Reads each column by name and folds the values into SUM so it can be compared with the plain
// read. Returns true only when exactly N rows came back.
bool readThroughRecordset(CAdoConnection& c, int n, double& sum) {
    CAdoRecordSet rs(&c);
    if (!rs.Open(QStringLiteral("SELECT ID, Name, Amount, Qty, Made FROM T_BenchA")))
        return false;
    int rows = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++rows) {
        int id = 0, qty = 0;
        double amount = 0;
        QString name, made;
        rs.GetValue(QStringLiteral("ID"), id);
        rs.GetValue(QStringLiteral("Name"), name);
        rs.GetValue(QStringLiteral("Amount"), amount);
        rs.GetValue(QStringLiteral("Qty"), qty);
        rs.GetValue(QStringLiteral("Made"), made);
        // For example, a row with ID 3, Amount 0.5, Qty 2, Name "row 2" (5 characters) and a
        // non-empty Made adds 3 + 0.5 + 2 + 5 + 1 = 11.5.
        sum += id + amount + qty + name.size() + (made.isEmpty() ? 0 : 1);
    }
    return rows == n;
}

bool readPlain(CAdoConnection& c, int n, double& sum) {
    QSqlQuery q(c.Database());
    // A forward-only query moves only forward, so Qt need not keep rows already read.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ID, Name, Amount, Qty, Made FROM T_BenchB")))
        return false;
    int rows = 0;
    for (; q.next(); ++rows) {
        const int id = q.value(0).toInt();
        const QString name = q.value(1).toString();
        const double amount = q.value(2).toDouble();
        const int qty = q.value(3).toInt();
        const QString made = q.value(4).toString();
        sum += id + amount + qty + name.size() + (made.isEmpty() ? 0 : 1);
    }
    return rows == n;
}

// Rows per second for each path, and the recordset's time over the plain time. For example, 2.0 s
// against 1.6 s gives ratio 1.25, which is within 1.5x.
void report(const char* engine, const char* what, int n, double recordset, double plain) {
    std::printf("%-10s %-6s recordset %9.0f rows/s   plain %9.0f rows/s   ratio %.2f %s\n", engine, what,
                n / recordset, n / plain, recordset / plain,
                recordset / plain <= 1.5 ? "(within 1.5x)" : "(OVER 1.5x)");
}

bool run(const char* engine, const QString& server, const QString& user, const QString& password) {
    const int n = rowCount();
    CDbServer admin(server, user, password);
    // The process id in the name keeps two runs at the same time from sharing a database.
    const QString name = QStringLiteral("pavlin_bench_%1").arg(QCoreApplication::applicationPid());
    if (admin.DatabaseExists(name))
        admin.DropDatabase(name);
    if (!admin.CreateEmptyDatabase(name)) {
        std::printf("%s: cannot create the database: %s\n", engine, qPrintable(admin.LastError()));
        return false;
    }
    bool ok = true;
    {
        // The block ends the connection before DropDatabase runs at the end of this function.
        CAdoConnection c;
        c.CreateConnection();
        ok = admin.OpenDatabase(c, name);
        // The machine is shared: each figure is the best of a few rounds on fresh tables.
        const int rounds = qMax(1, qEnvironmentVariableIntValue("PAVLIN_BENCH_ROUNDS") ?: 3);
        // The round count comes from PAVLIN_BENCH_ROUNDS; 0 or unset gives 3. Each best time
        // starts at 1e9 so that the first round's qMin takes it.
        double insertRs = 1e9, insertQt = 1e9, readRs = 1e9, readQt = 1e9;
        for (int round = 0; ok && round < rounds; ++round) {
            // Both tables are dropped and re-created every round, so each insert starts empty. The
            // dialect expands the {IDENTITY}, {DOUBLE} and {DATETIME} placeholders for the engine
            // in use.
            for (const char* table : {"T_BenchA", "T_BenchB"}) {
                if (c.TableExists(QLatin1String(table)))
                    c.Execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
                ok = ok &&
                     c.Execute(c.Dialect().ExpandSchema(
                         QStringLiteral("CREATE TABLE %1 (ID {IDENTITY}, Name VARCHAR(40), Amount {DOUBLE}, "
                                        "Qty INTEGER, Made {DATETIME})")
                             .arg(QLatin1String(table))));
            }
            // The reads come after both inserts in the same round, so each path reads back the N
            // rows it just wrote.
            insertRs = qMin(insertRs, seconds([&] { return insertThroughRecordset(c, n); }, ok));
            insertQt = qMin(insertQt, seconds([&] { return insertPlain(c, n); }, ok));
            double sumRs = 0, sumQt = 0;
            readRs = qMin(readRs, seconds([&] { return readThroughRecordset(c, n, sumRs); }, ok));
            readQt = qMin(readQt, seconds([&] { return readPlain(c, n, sumQt); }, ok));
            // A round whose two reads disagree on the sum counts as a failure.
            ok = ok && sumRs == sumQt;
        }
        if (!ok) {
            std::printf("%s: benchmark failed: %s\n", engine, qPrintable(c.ErrorText()));
        } else {
            std::printf("%s: %d rows, best of %d rounds\n", engine, n, rounds);
            report(engine, "insert", n, insertRs, insertQt);
            report(engine, "read", n, readRs, readQt);
        }
    }
    // The database is dropped whether or not the run succeeded.
    admin.DropDatabase(name);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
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
