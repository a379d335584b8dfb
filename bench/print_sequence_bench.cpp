// The print sequence ("打印": every check, a PDF print and the record) on a note with many earlier records,
// against PrintBill alone on the same note (goal: within 2x); and the repeat check against the record
// query's pivot with the same conditions (goal: at least 10x faster). On the embedded engine and, when
// PAVLIN_TEST_PG_* name a server, on PostgreSQL; repeated at twice the records.
#include "billform/BillTypes.h"
#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "db/DbServer.h"
#include "db/Schema.h"
#include "note/PrintParamInfo.h"
#include "platform/LocalTimeZone.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "print/NotePrintFlow.h"
#include "print/NoteRepeatCheck.h"
#include "print/PrintQuery.h"
#include "register/NoteRelateExtInfo.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Every record written and every query below uses this one note ID, so the generated history, the
// printed records and the repeat check all belong to the same note.
const QString kNote = QStringLiteral("{BE7C4000-0000-4000-8000-000000000016}");

// Record count per batch from PAVLIN_BENCH_RECORDS. Unset, zero or negative gives 100000, and
// run() measures at that count and again at twice it.
int recordCount() {
    const int n = qEnvironmentVariableIntValue("PAVLIN_BENCH_RECORDS");
    return n > 0 ? n : 100000;
}

// The note: payee and amount compared with the database, a number, a date, a purpose.
void buildNote(CFormex& f) {
    // Starts from an empty document 2000 by 900 and adds five parts, each 60 high, at tops 80,
    // 150, 220, 290 and 360. Only the payee and amount parts get compareDb, the same two parts the
    // pivot filter in measure() asks about.
    f.SetDocument(CBillDocument());
    f.SetBillWidth(2000);
    f.SetBillHeight(900);
    const auto add = [&f](int type, const QString& name, int top) {
        const int id = f.AddPart(type, 100, top, 900, top + 60);
        f.SetPartName(id, name);
        return id;
    };
    const int payee = add(PartEdit, "收款人", 80);
    f.SetPartProperty(payee, "compareDb", true);
    const int amount = add(PartEdit, "金额", 150);
    f.SetPartProperty(amount, "inputMode", 1);
    f.SetPartProperty(amount, "compareDb", true);
    add(PartEdit, "票据号码", 220);
    const int date = add(PartDate, "出票日期", 290);
    add(PartEdit, "用途", 360);
    f.SetPartText(amount, "1234.5");
    f.SetPartText(date, "2026-12-13");
}

// N more records of five parts, made by the engine from a generated series.
bool addRecords(CAdoConnection& c, int from, int n) {
    // The series only decides how many info rows the first INSERT makes; its numbers are never
    // stored. PostgreSQL has generate_series, and the embedded engine gets the same count from a
    // recursive CTE counting from+1 to from+n.
    const bool pg = c.Engine() == DbEngine::Postgres;
    const QString series =
        pg ? QStringLiteral("SELECT generate_series(%1, %2) AS i").arg(from + 1).arg(from + n)
           : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM s WHERE i < %2) "
                            "SELECT i FROM s")
                 .arg(from + 1)
                 .arg(from + n);
    // Five part rows (k, name, data type) are cross-joined onto every new info row, so each record
    // gets five list rows.
    const QString parts = QStringLiteral("SELECT 1 AS k, '收款人' AS name, 0 AS t UNION ALL SELECT 2, "
                                         "'金额', 4 UNION ALL SELECT 3, '票据号码', 0 "
                                         "UNION ALL SELECT 4, '出票日期', 2 UNION ALL SELECT 5, '用途', 0");
    // Each value comes from the info row's assigned ID, not the series number: ID 17 gives payee
    // 单位17 and amount 17.50. Payee and amount both match ID 17's only when ID mod 10000 is 17, so
    // IDs running 1 to 100000 hold ten such rows (17, 10017, …, 90017). The doubled percent signs
    // become SQL's modulo operator.
    const QString value =
        QStringLiteral("CASE P.k WHEN 1 THEN '单位' || CAST(I.ID %% 2000 AS VARCHAR(10)) WHEN 2 THEN "
                       "CAST(I.ID %% 5000 AS VARCHAR(10)) || '.50' WHEN 3 THEN CAST(I.ID AS VARCHAR(12)) "
                       "WHEN 4 THEN '2026-01-01' ELSE '货款' END")
            .replace("%%", "%");
    // Both inserts share one transaction, so a failed list insert is rolled back together with its
    // info rows.
    if (c.BeginTrans() <= 0)
        return false;
    // The second INSERT finds the new info rows by I.ID > from, so from must be at least the
    // highest ID before this call: 0 for an empty table, MAX(ID) for the second batch.
    const bool ok =
        c.Execute(QStringLiteral(
                      "INSERT INTO CN_NotePrintInfo (UserID, NoteID, NoteName, PrintDate, PrintTime, "
                      "HostName, UserName, PrintOrient, PaperMode, PaperSize, PaperAlign, PrintType, "
                      "IsCancel) SELECT 1, '%1', '转账支票', '2026-01-01 00:00:00', '2026-01-01 08:00:00', "
                      "'ws1', '出纳', 1, 1, 9, 0, 0, 0 FROM (%2) S")
                      .arg(kNote, series)) &&
        c.Execute(
            QStringLiteral("INSERT INTO CN_NotePrintList (InfoID, PartName, DataType, DataValue) SELECT "
                           "I.ID, P.name, P.t, %1 FROM CN_NotePrintInfo I CROSS JOIN (%2) P WHERE I.ID > %3")
                .arg(value, parts)
                .arg(from));
    if (!ok) {
        c.RollbackTrans();
        return false;
    }
    // On PostgreSQL, ANALYZE refreshes the planner statistics after the bulk load, so the timed
    // queries are planned for the real table size.
    return c.CommitTrans() && (!pg || c.Execute("ANALYZE"));
}

// Runs f rounds times, passing the round index, and keeps the fastest wall-clock time in seconds.
// The 1e9 start would only come back with zero rounds, which measure() prevents with qMax.
template <typename F> double best(int rounds, F f) {
    double out = 1e9;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        f(i);
        out = qMin(out, t.nsecsElapsed() / 1e9);
    }
    return out;
}

void measure(const char* engine, CAdoConnection& c, int records, const QString& pdf, bool& ok) {
    // PAVLIN_BENCH_ROUNDS unset or zero gives 3 through the ?: fallback. A negative value such as
    // -2 passes the fallback and is raised to 1 by qMax.
    const int rounds = qMax(1, qEnvironmentVariableIntValue("PAVLIN_BENCH_ROUNDS") ?: 3);
    CFormex formex;
    buildNote(formex);
    NotePrintContextStruct ctx;
    ctx.noteId = kNote;
    ctx.noteName = "转账支票";
    ctx.pdfTarget = pdf;
    NotePrintEnvStruct env;
    env.connection = &c;
    env.userId = 1;
    env.userName = "出纳";
    env.hostName = "ws1";
    env.defaultPrinter = [] { return QString(); };
    // The setup dialog's OK: the note gets a printer with the reset parameters, saved, so that later prints
    // find them as a cashier's would (nothing reaches that printer: the prints go into the PDF).
    env.printSetup = [&c](const QString& noteId, PrinterParamStruct& record) {
        // The record is reset, given the queue name bench-queue and saved for host ws1, the same
        // host name env carries.
        record = CPrintParamInfo::ResetRecord();
        record.printerName = QStringLiteral("bench-queue");
        return CPrintParamInfo(&c).SaveNoteSetup(noteId, QStringLiteral("ws1"), record, false);
    };
    env.now = [] { return QDateTime::currentDateTime(); };
    // Baseline: PrintBill straight into the same PDF with the note as built. ok stays true only if
    // every round returns 1.
    const double bill = best(rounds, [&](int) { ok = formex.PrintBill(pdf, 1, 0, 0, 1, 0, 9) == 1 && ok; });
    const double sequence = best(rounds, [&](int i) {
        // A payee no earlier note has, so the repeat checks pass and the sequence runs to the end.
        formex.SetPartText(formex.FindPartByName("收款人"),
                           QStringLiteral("新单位%1-%2").arg(records).arg(i));
        // A fresh flow runs the Print command each round. Any result other than Printed clears ok,
        // including a stop at a prompt nobody answers.
        const NotePrintResult r = CNotePrintFlow(formex, ctx, env).Run(NotePrintCommand::Print);
        ok = r == NotePrintResult::Printed && ok;
    });
    // The repeat check for a payee and amount that an earlier record has.
    formex.SetPartText(formex.FindPartByName("收款人"), "单位17");
    // Together with the payee above, this is the pair ID 17 was generated with, so the check and
    // the pivot both have rows to find.
    formex.SetPartText(formex.FindPartByName("金额"), "17.5");
    // The conditions are taken from the note's current parts, so they must be read after the two
    // texts are set.
    const QList<RepeatConditionStruct> conditions = CNoteRepeatCheck::Conditions(formex);
    int match = 0;
    const double check = best(rounds, [&](int) {
        // Only match is used afterwards; a value above zero means an earlier record was found.
        match = CNoteRepeatCheck(PrintStoreKind::Records, c).FindMatch(kNote, conditions);
    });
    PrintQueryFilterStruct filter;
    // The pivot gets the same two conditions by hand: equality on the payee, and a range of
    // ±0.000001 around 17.5 on the amount, so a stored 17.50 falls inside.
    filter.conditions << PrintConditionStruct{"收款人", {}, PrintConditionOp::Equal, "单位17", {}}
                      << PrintConditionStruct{
                             "金额", {}, PrintConditionOp::Between, "17.499999", "17.500001"};
    int pivotRows = 0;
    const double pivot = best(rounds, [&](int) {
        // Each column is given with its data type, 0 for the payee and 4 for the amount, the types
        // addRecords stores for them.
        const PrintQueryResultStruct q =
            CPrintQuery(c, PrintStoreKind::Records)
                .Run(kNote, {{"收款人", "", 0, false}, {"金额", "", 4, false}}, filter);
        ok = q.ok && ok;
        pivotRows = q.rows.size();
    });
    // The run fails unless both the repeat check and the pivot found the earlier rows, so a fast
    // empty answer cannot pass.
    ok = ok && match > 0 && pivotRows > 0;
    // Worked ratio: a 0.30 s sequence against 0.20 s for PrintBill gives 1.50 and prints within
    // 2x; 0.45 s would give 2.25 and OVER 2x.
    std::printf("%-10s %7d records: print sequence %.3f s, PrintBill alone %.3f s, ratio %.2f %s\n", engine,
                records, sequence, bill, sequence / bill,
                sequence / bill <= 2.0 ? "(within 2x)" : "(OVER 2x)");
    // Here the ratio is pivot over check: 0.200 s against 0.0150 s prints 13x, at least 10x.
    std::printf("%-10s %7d records: repeat check %.4f s, record query pivot %.3f s, %.0fx faster %s\n",
                engine, records, check, pivot, pivot / check,
                pivot / check >= 10 ? "(at least 10x)" : "(UNDER 10x)");
}

// Creates a fresh database, applies the account schema, saves the note's relate info and the first
// batch, and measures. It then appends a second batch of n and measures at 2n. The database is
// dropped at the end whatever happened.
bool run(const char* engine, const QString& server, const QString& user, const QString& password,
         const QString& pdf) {
    const int n = recordCount();
    CDbServer admin(server, user, password);
    // The process ID keeps parallel runs apart; a leftover database with the same name is dropped
    // first.
    const QString name = QStringLiteral("pavlin_pbench_%1").arg(QCoreApplication::applicationPid());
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
             CNoteRelateExtInfo(0, &c).Save(kNote, {{"金额", "Money"}}) && addRecords(c, 0, n);
        if (ok)
            measure(engine, c, n, pdf, ok);
        // The second batch starts after the current highest ID, which by now covers whatever rows
        // the first measure added.
        ok = ok && addRecords(c, c.QueryLong("SELECT MAX(ID) FROM CN_NotePrintInfo"), n);
        if (ok)
            measure(engine, c, 2 * n, pdf, ok);
        if (!ok)
            std::printf("%s: benchmark failed: %s %s\n", engine, qPrintable(error),
                        qPrintable(c.ErrorText()));
    }
    // The inner block has already destroyed the connection, so the drop does not run while it is
    // still open on the database.
    admin.DropDatabase(name);
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    // When no platform is set, Qt's offscreen plugin lets QGuiApplication start without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir data;
    // Both variables point at the temporary directory, which is removed when data goes out of
    // scope at the end of main.
    qputenv("PAVLIN_DATA", data.path().toUtf8());
    qputenv("PAVLIN_HOME", data.path().toUtf8());
    CScriptedPrompt prompt; // no questions are answered: any stop shows in the figures as a failure
    SetPrompt(&prompt);
    const QString pdf = data.filePath("bench.pdf");
    bool ok = run("sqlite", QStringLiteral("(local)"), QStringLiteral("sa"), QString(), pdf);
    const QString host = qEnvironmentVariable("PAVLIN_TEST_PG_HOST");
    if (!host.isEmpty()) {
        const QString server =
            host + ':' + qEnvironmentVariable("PAVLIN_TEST_PG_PORT", QStringLiteral("5432"));
        // run() comes first in the &&, so PostgreSQL is measured even when the embedded run
        // failed.
        ok = run("postgresql", server, qEnvironmentVariable("PAVLIN_TEST_PG_USER"),
                 qEnvironmentVariable("PAVLIN_TEST_PG_PASSWORD"), pdf) &&
             ok;
    }
    if (!ok)
        std::printf("messages: %s\n", qPrintable(prompt.Messages().join(" | ")));
    // The global prompt is cleared before the local prompt object is destroyed at return.
    SetPrompt(nullptr);
    return ok ? 0 : 1;
}
