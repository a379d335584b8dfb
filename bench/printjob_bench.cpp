// A batch run of N print jobs of a 20-part note into one PDF (jobs read from the database, the template
// filled per job, the records written and the jobs deleted) against the same N filled notes through the
// bill-form engine's batch printing alone (goal: within 1.5x); N = 1,000 and 2,000 (PAVLIN_BENCH_JOBS). On
// the embedded engine and, when PAVLIN_TEST_PG_* name a server, on PostgreSQL.
#include "billform/BillTypes.h"
#include "billform/Formex.h"
#include "db/AdoConnection.h"
#include "db/DbServer.h"
#include "db/Schema.h"
#include "note/NoteImportFlow.h"
#include "note/NoteInfo.h"
#include "note/PrintParamInfo.h"
#include "platform/LocalTimeZone.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "print/BatchPrintFlow.h"
#include "print/NotePartValues.h"
#include "print/PrintJobInfo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {
// Base job count from PAVLIN_BENCH_JOBS. Unset, zero or negative gives 1000, and run() measures at
// this count and at twice it.
int jobCount() {
    const int n = qEnvironmentVariableIntValue("PAVLIN_BENCH_JOBS");
    return n > 0 ? n : 1000;
}

// A note of 20 edit parts in two columns.
void buildNote(CFormex& f) {
    f.SetDocument(CBillDocument());
    f.SetBillWidth(2400);
    f.SetBillHeight(1200);
    // Parts 1 to 10 go in the left column at x 100 and parts 11 to 20 at x 1300, each 1000 by 90
    // and spaced 110 apart. Part 10 sits at top 50 + 9 × 110 = 1040, bottom 1130, inside the 1200
    // height.
    for (int i = 0; i < 20; ++i) {
        const int left = i < 10 ? 100 : 1300;
        const int top = 50 + (i % 10) * 110;
        const int id = f.AddPart(PartEdit, left, top, left + 1000, top + 90);
        // The names 部件1 to 部件20 are what job() looks the parts up by.
        f.SetPartName(id, QStringLiteral("部件%1").arg(i + 1));
    }
}

// Writes job i's values into every part of f (part k gets 值i-k) and returns a job whose rows are
// collected from the filled note. f is left filled, which lets measure() copy the same document
// for the engine-alone print.
CPrintJobInfo::StuPrintJobList job(const QString& noteId, CFormex& f, int i) {
    for (int k = 0; k < 20; ++k)
        f.SetPartText(f.FindPartByName(QStringLiteral("部件%1").arg(k + 1)),
                      QStringLiteral("值%1-%2").arg(i).arg(k));
    CPrintJobInfo::StuPrintJobList j;
    j.noteId = noteId;
    j.noteName = "基准票据";
    j.userId = 1;
    j.userName = "出纳";
    j.hostName = "ws1";
    j.printTime = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    j.sourceType = 1;
    j.rows = NotePartValues::Collect(f);
    return j;
}

bool measure(const char* engine, CAdoConnection& c, const QString& noteId, const QString& dir, int n) {
    CFormex f;
    CNoteInfo notes(&c);
    // The template is read back from the database and written to a file for LoadFromFile, so both
    // prints use the note as the import stored it, not the one buildNote made.
    const QByteArray bytes = notes.ReadNoteTemplate(noteId, false);
    const QString path = dir + "/tpl.che";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    if (!f.LoadFromFile(path))
        return false;
    // Each job starts from this blank copy, so no job inherits the previous job's texts.
    const CBillDocument blank = f.Document();
    QList<int> ids;
    QList<CBillDocument> filled;
    CPrintJobInfo store(&c);
    for (int i = 0; i < n; ++i) {
        f.SetDocument(blank);
        ids << store.Add(job(noteId, f, i));
        filled << f.Document();
        // A non-positive ID from Add counts as a failed insert and ends the measure.
        if (ids.last() <= 0)
            return false;
    }
    // The engine alone: the same filled notes, one spool job.
    QElapsedTimer t;
    t.start();
    // std::clock gives this process's CPU time, taken beside the wall clock of t.
    std::clock_t cpu = std::clock();
    CBillPrinter printer;
    printer.BeginJob();
    PrintParamsStruct p;
    p.printer = dir + "/alone.pdf";
    p.paperMode = PrintParamsStruct::Automatic;
    // All n documents go into one job with one EndJob; any result other than Printed ends the
    // measure.
    for (const CBillDocument& d : filled)
        if (printer.AddToJob(d, p) != CBillPrinter::Printed)
            return false;
    if (printer.EndJob() != CBillPrinter::Printed)
        return false;
    const double alone = t.nsecsElapsed() / 1e9;
    const double aloneCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;

    NotePrintEnvStruct env;
    env.connection = &c;
    env.userId = 1;
    env.userName = "出纳";
    env.hostName = "ws1";
    env.defaultPrinter = [] { return QStringLiteral("bench-queue"); };
    env.now = [] { return QDateTime::currentDateTime(); };
    BatchPrintOptionsStruct o;
    o.pdfTarget = dir + "/run.pdf";
    // One OK answer is queued for the batch run's prompt. The cast relies on main having installed
    // a CScriptedPrompt.
    static_cast<CScriptedPrompt&>(Prompt()).QueueAnswer(PromptAnswer::Ok);
    t.restart();
    cpu = std::clock();
    // The batch gets the one note with all n job IDs; t and cpu were restarted just before, so
    // only this call is timed.
    const BatchPrintResultStruct r = CBatchPrintFlow(env).Run({{noteId, ids}}, o);
    const double run = t.nsecsElapsed() / 1e9;
    const double runCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    // Success needs every job printed and the job table empty again, so the next, larger measure
    // starts with no jobs. Worked ratio: a 3.0 s run against 2.4 s alone is 1.25, within 1.5x.
    if (r.printedJobIds.size() != n || c.QueryLong("SELECT COUNT(*) FROM CN_PrintJobInfo") != 0)
        return false;
    // This process's CPU time beside the wall clock: on a loaded machine the wall clock mostly measures the
    // neighbours (the database server's own work shows only in the wall clock).
    std::printf("%-10s %5d jobs: batch run %.3f s, engine alone %.3f s, ratio %.2f %s; cpu %.3f s / %.3f s, "
                "ratio %.2f\n",
                engine, n, run, alone, run / alone, run / alone <= 1.5 ? "(within 1.5x)" : "(OVER 1.5x)",
                runCpu, aloneCpu, runCpu / aloneCpu);
    return true;
}

// Creates a fresh database, imports a 20-part note from a file, saves its printer parameters for
// ws1, then measures at n and 2n jobs.
bool run(const char* engine, const QString& server, const QString& user, const QString& password,
         const QString& dir) {
    CDbServer admin(server, user, password);
    const QString name = QStringLiteral("pavlin_jbench_%1").arg(QCoreApplication::applicationPid());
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
        ok = admin.OpenDatabase(c, name) && CSchema::Apply(CSchema::Account, c, &error);
        CFormex f;
        buildNote(f);
        const QString file = dir + "/bench-note.che";
        // buildNote's note is saved to a file because the import takes a path.
        ok = ok && f.SaveToFile(file);
        CNoteInfo notes(&c);
        CNoteImportFlow flow(notes, 0);
        NoteImportStruct item;
        item.path = file;
        const QString noteId = ok ? flow.Import(item) : QString();
        PrinterParamStruct params = CPrintParamInfo::ResetRecord();
        params.printerName = "bench-queue";
        // Automatic paper mode, the same mode measure() gives the engine-alone print.
        params.paperMode = PrintParamsStruct::Automatic;
        ok = ok && !noteId.isEmpty() && CPrintParamInfo(&c).SaveNotePrinterParam(noteId, "ws1", params);
        // After a failure the && skips the remaining measure.
        for (int n : {jobCount(), 2 * jobCount()})
            ok = ok && measure(engine, c, noteId, dir, n);
        if (!ok)
            std::printf("%s: benchmark failed: %s %s\n", engine, qPrintable(error),
                        qPrintable(c.ErrorText()));
    }
    // Dropped only after the inner block has destroyed the connection.
    admin.DropDatabase(name);
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir data;
    qputenv("PAVLIN_DATA", data.path().toUtf8());
    qputenv("PAVLIN_HOME", data.path().toUtf8());
    CScriptedPrompt prompt;
    SetPrompt(&prompt);
    // The temporary directory holds the note file, the template copy and both PDFs.
    bool ok = run("sqlite", QStringLiteral("(local)"), QStringLiteral("sa"), QString(), data.path());
    const QString host = qEnvironmentVariable("PAVLIN_TEST_PG_HOST");
    if (!host.isEmpty()) {
        const QString server =
            host + ':' + qEnvironmentVariable("PAVLIN_TEST_PG_PORT", QStringLiteral("5432"));
        // run() comes first in the &&, so PostgreSQL runs even after an embedded failure.
        ok = run("postgresql", server, qEnvironmentVariable("PAVLIN_TEST_PG_USER"),
                 qEnvironmentVariable("PAVLIN_TEST_PG_PASSWORD"), data.path()) &&
             ok;
    }
    if (!ok)
        std::printf("messages: %s\n", qPrintable(prompt.Messages().join(" | ")));
    // The global prompt is cleared before the local prompt object is destroyed.
    SetPrompt(nullptr);
    return ok ? 0 : 1;
}
