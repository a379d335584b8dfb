/*
 * Shared setup for batch printing tests: imports two sample notes into the fixture's database,
 * maps their amount and payee parts, and stores printer parameters on workstation "ws1" for both
 * print types. Env builds the print environment the batch flow runs in, with a fixed clock, a
 * fixed user, and the switches denied, limits and setupShown that tests change or read to steer
 * rights, amount limits and the parameter dialog. AddJob and AddJobs queue print jobs whose note
 * number also fills the bar code part. PdfPages and WordTops run the poppler command-line tools on
 * the printed PDFs so tests can check pages and positions.
 */
#pragma once

#include "print/PrintFixture.h"

#include "app/AppState.h"
#include "db/AdoRecordSet.h"
#include "note/NoteImportFlow.h"
#include "note/NoteInfo.h"
#include "note/PrintParamInfo.h"
#include "print/BatchPrintFlow.h"
#include "print/PrintJobInfo.h"
#include "register/NoteRelateExtInfo.h"
#include "support/TestDb.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

// Two sample notes (transfer and cash cheque) on a throwaway account set, with printer parameters on
// workstation "ws1", and helpers to make jobs and read printed PDFs back.
class BatchFixture : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        if (IsSkipped())
            return;
        // Tests write their PDFs into this temporary directory, so it must exist first.
        ASSERT_TRUE(m_dir.isValid());
        CNoteInfo notes(&Db());
        CNoteImportFlow flow(notes, 0);
        for (const char* file : {"transfer-cheque.che", "cash-cheque.che"}) {
            NoteImportStruct item;
            item.path = QStringLiteral(PAVLIN_SOURCE_DIR "/samples/") + file;
            const QString id = flow.Import(item);
            ASSERT_FALSE(id.isEmpty()) << m_prompt.Messages().join('|').toStdString();
            // Both notes map their amount and payee parts, and the batch flow reads those
            // mappings.
            ASSERT_TRUE(CNoteRelateExtInfo(0, &Db()).Save(id, {{"金额", "Money"}, {"收款人", "Payee"}}));
            m_notes << id;
        }
        for (const QString& note : m_notes)
            for (int type : {0, 1})
                ASSERT_TRUE(SaveParams(note, type, 0));
        // Import messages are cleared so each test sees only the prompts of its own run.
        m_prompt.Clear();
    }

    // Starts from the reset parameter record and sets only what the tests depend on, always for
    // workstation "ws1".
    bool SaveParams(const QString& note, int printType, int microAdjust, const QString& printer = "queue") {
        PrinterParamStruct p = CPrintParamInfo::ResetRecord();
        p.printerName = printer;
        p.driverName = "driver";
        p.paperMode = PrintParamsStruct::Automatic;
        p.printType = printType;
        p.microAdjust = microAdjust;
        return CPrintParamInfo(&Db()).SaveNotePrinterParam(note, "ws1", p);
    }

    NotePrintEnvStruct Env() {
        NotePrintEnvStruct env;
        env.connection = &Db();
        env.userId = 3;
        env.userName = "出纳";
        env.hostName = "ws1";
        // A right is refused only when the function name joined with the note id is listed in
        // denied, e.g. "NOTEBATCHPRINT" plus the note id.
        env.hasRight = [this](const QString&, const QString& function, const QString& note) {
            return !denied.contains(function + note);
        };
        // A note with no entry in limits gets -1.
        env.noteLimit = [this](const QString& note) { return limits.value(note, -1); };
        env.defaultPrinter = [] { return QString("queue"); };
        env.driverOf = [](const QString&) { return QString("driver"); };
        // Counts each time the parameter dialog would open and answers false, as if the user
        // closed it without saving.
        env.printSetup = [this](const QString&, PrinterParamStruct&) {
            ++setupShown;
            return false;
        };
        // A fixed clock, so stored print times can be compared exactly.
        env.now = [] { return QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)); };
        return env;
    }

    // A job of NOTE whose number also goes into the bar code part.
    int AddJob(const QString& note, const QString& number, const QString& amount = "100.00", int source = 1) {
        CPrintJobInfo::StuPrintJobList job;
        job.noteId = note;
        job.noteName = "支票";
        job.userId = 3;
        job.userName = "出纳";
        job.hostName = "ws1";
        job.printTime = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
        job.sourceType = source;
        // The number goes into both the note number and its bar code, so a decoded page gives back
        // its job's number.
        job.rows = {Part("收款人", "P" + number),      Part("金额", amount, 4),
                    Part("出票日期", "2026-12-13", 2), Part("出票人账号", "6222000011112222"),
                    Part("票据号码", number),          Part("票据号码条码", number)};
        return CPrintJobInfo(&Db()).Add(job);
    }
    // Numbers run on from firstNumber: three jobs with the default get 10000001, 10000002 and
    // 10000003.
    QList<int> AddJobs(const QString& note, int count, int firstNumber = 10000001) {
        QList<int> ids;
        for (int i = 0; i < count; ++i)
            ids << AddJob(note, QString::number(firstNumber + i));
        return ids;
    }
    int Jobs() { return Count("SELECT COUNT(*) FROM CN_PrintJobInfo"); }

    static QString Tool(const char* name) { return QStandardPaths::findExecutable(name); }
    // Page count from pdfinfo, or -1 when the tool fails, takes over 60 seconds, or prints no
    // "Pages:" line.
    static int PdfPages(const QString& pdf) {
        QProcess p;
        p.start(Tool("pdfinfo"), {pdf});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return -1;
        const auto m =
            QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(p.readAllStandardOutput()));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // Per page, the top (pt) of the first word that starts with PREFIX, from pdftotext -bbox.
    static QList<double> WordTops(const QString& pdf, const QString& prefix) {
        QProcess p;
        // With -bbox, pdftotext writes an HTML page of word elements, each with its box in points.
        p.start(Tool("pdftotext"), {"-bbox", pdf, "-"});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        QList<double> tops;
        // The pattern expects xMin before yMin, as pdftotext writes them, and captures yMin and
        // the word text.
        static const QRegularExpression word("<word xMin=\"[^\"]+\" yMin=\"([^\"]+)\"[^>]*>([^<]*)</word>");
        // Splitting on "<page " and dropping the first piece leaves one piece for each page.
        for (const QString& page : QString::fromUtf8(p.readAllStandardOutput()).split("<page ").mid(1)) {
            double top = -1;
            for (auto it = word.globalMatch(page); it.hasNext();) {
                const auto m = it.next();
                if (m.captured(2).startsWith(prefix)) {
                    top = m.captured(1).toDouble();
                    break;
                }
            }
            // A page where no word starts with the prefix records -1, so the list always has one
            // entry per page.
            tops << top;
        }
        return tops;
    }

    QStringList m_notes;
    QTemporaryDir m_dir;
    QStringList denied; // function + note
    QMap<QString, double> limits;
    int setupShown = 0;
};
