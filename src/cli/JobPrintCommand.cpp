/*
 * Prints the batch jobs of one or more notes, and imports jobs from a table file. Print turns its
 * options into BatchPrintOptionsStruct and builds each note's job list from the batch list,
 * optionally narrowed by --range. It hands the lists to CBatchPrintFlow, then writes the printed
 * IDs and/or the run report and warns about each skipped job. Import reads the file's rows,
 * proposes a column-to-part mapping from the note's parts when none is given, and lets
 * CJobImportFlow store the jobs.
 */
#include "account/ACLInfo.h"
#include "billform/Formex.h"
#include "cli/CliArgs.h"
#include "cli/JobCommandsInternal.h"
#include "note/NoteScratch.h"
#include "note/PrintParamInfo.h"
#include "platform/Prompt.h"
#include "platform/TableReader.h"
#include "print/BatchPrintFlow.h"
#include "print/BatchRunReport.h"
#include "print/JobImportFlow.h"
#include "print/NotePrintLoader.h"
#include "print/PrintJobRange.h"
#include "widgets/ListExport.h"

#include <QTextStream>

namespace {
// The run report into FILE (text, HTML or Excel by its suffix), or "-": tab-separated on standard output.
bool WriteReport(const CBatchRunReport& report, const QString& path, const QString& user, QTextStream& out) {
    // "-" shares stdout with the printed IDs, which is why Print leaves the IDs out in that case.
    if (path == "-") {
        out << report.Text();
        return true;
    }
    QString error;
    const ListTableStruct table = report.Table(QStringLiteral("制表人：%1").arg(user));
    // The file kind follows the path's suffix.
    if (CListExport::Write(table, CListExport::KindOf(path), path, error))
        return true;
    Prompt().Message(QStringLiteral("导出失败：%1").arg(error), IPrompt::DefaultCaption(), PromptIcon::Error);
    return false;
}
} // namespace

namespace JobCli {
int Print(QStringList& args, QTextStream& out, bool acceptSetup) {
    QString notesText, range, copies = QStringLiteral("1"), paper = QStringLiteral("single"), printer, pdf,
                              onFailure = QStringLiteral("ask");
    if (!CliArgs::TakeOption(args, "--note", notesText))
        return Usage();
    CliArgs::TakeOption(args, "--range", range);
    CliArgs::TakeOption(args, "--copies", copies);
    CliArgs::TakeOption(args, "--paper", paper);
    CliArgs::TakeOption(args, "--printer", printer);
    CliArgs::TakeOption(args, "--pdf", pdf);
    CliArgs::TakeOption(args, "--on-password-failure", onFailure);
    QString reportPath;
    const bool report = CliArgs::TakeOption(args, "--report", reportPath);
    BatchPrintOptionsStruct o;
    o.collate = CliArgs::TakeFlag(args, "--collate");
    o.interleave = CliArgs::TakeFlag(args, "--interleave");
    o.paperReminder = CliArgs::TakeFlag(args, "--paper-reminder");
    o.sideways = CliArgs::TakeFlag(args, "--side");
    static const QMap<QString, BatchPasswordFailure> failures = {{"ask", BatchPasswordFailure::Ask},
                                                                 {"skip", BatchPasswordFailure::Skip},
                                                                 {"stop", BatchPasswordFailure::Stop}};
    // --printer and --pdf exclude each other, and a PDF target must end in ".pdf" in any case.
    if (!args.isEmpty() || (paper != "single" && paper != "continuous") || !failures.contains(onFailure) ||
        (!printer.isEmpty() && !pdf.isEmpty()) ||
        (!pdf.isEmpty() && !pdf.endsWith(".pdf", Qt::CaseInsensitive)))
        return Usage();
    o.printType = paper == "continuous" ? PrinterParamStruct::Continuous : PrinterParamStruct::SingleSheet;
    o.printer = printer;
    o.pdfTarget = pdf;
    o.onPasswordFailure = failures.value(onFailure);
    bool ok = false;
    // A bad copy count such as "0" or "x" exits with 1, not with the usage text.
    o.copies = copies.trimmed().toInt(&ok);
    if (!ok || o.copies < 1)
        return Fail(QStringLiteral("副本份数错误。"), 1);

    QList<BatchPrintNoteStruct> notes;
    // Empty items are skipped, so "5,,6" gives two notes and "," gives none, which leads to the
    // usage text.
    for (const QString& noteId : notesText.split(',', Qt::SkipEmptyParts)) {
        const QList<int> ids = JobIdsOf(noteId.trimmed(), QStringLiteral("batch"));
        BatchPrintNoteStruct n{noteId.trimmed(), ids};
        if (!range.isEmpty()) {
            QList<int> rows;
            // The range is checked against each note's own job count and yields 1-based positions:
            // with positions 2 and 3 and batch IDs {12, 15, 20}, jobs 15 and 20 are printed.
            if (!CPrintJobRange::Parse(range, int(ids.size()), rows))
                return Fail(QStringLiteral("指定打印范围格式错误。"), 1);
            n.jobIds.clear();
            for (int r : rows)
                n.jobIds << ids[r - 1];
        }
        notes << n;
    }
    if (notes.isEmpty())
        return Usage();

    NotePrintEnvStruct env = NotePrintEnvStruct::Current();
    // Captures ENV by reference; ENV outlives both the report and the flow that use it below.
    env.printSetup = [acceptSetup, &env](const QString& id, PrinterParamStruct& record) {
        // The dialog's choice: the printer the lookup named with the parameters reset, saved for the note.
        if (!acceptSetup)
            return false;
        if (!CPrintParamInfo(&env.Conn()).SaveNoteSetup(id, env.hostName, record, false)) {
            Prompt().Message(QStringLiteral("保存打印参数失败。"), IPrompt::DefaultCaption(),
                             PromptIcon::Error);
            return false;
        }
        return true;
    };
    CBatchRunReport runReport(env);
    // Prepared before printing; a failure exits with 1 before anything is printed.
    if (report && !runReport.Prepare(notes))
        return 1;
    const BatchPrintResultStruct r = CBatchPrintFlow(env).Run(notes, o);
    // IDs go to OUT unless the report itself is written there.
    if (!report || reportPath != "-")
        for (int id : r.printedJobIds)
            out << id << '\n';
    // A refused run writes no report.
    if (report && r.outcome != BatchPrintResultStruct::Refused) {
        runReport.Finish(r);
        if (!WriteReport(runReport, reportPath, env.userName, out))
            return 1;
    }
    for (auto it = r.skipped.cbegin(); it != r.skipped.cend(); ++it)
        Prompt().Message(QStringLiteral("打印任务 %1 未打印：%2").arg(it.key()).arg(it.value()),
                         IPrompt::DefaultCaption(), PromptIcon::Warning);
    // Exit 1 for a refusal, nothing printed or a failed booking; otherwise 0 only when the run is
    // Done with no job skipped, else 3.
    if (r.outcome == BatchPrintResultStruct::Refused || r.printedJobIds.isEmpty() || r.bookingFailed)
        return 1;
    return r.skipped.isEmpty() && r.outcome == BatchPrintResultStruct::Done ? 0 : 3;
}

int Import(QStringList& args, QTextStream& out) {
    QString noteId, heading = QStringLiteral("1");
    if (!CliArgs::TakeOption(args, "--note", noteId))
        return Usage();
    CliArgs::TakeOption(args, "--heading-row", heading);
    QMap<QString, QString> mapping;
    // A repeated --map for the same column replaces the earlier one; a missing '=' or an empty
    // column name is a usage error.
    for (QString m; CliArgs::TakeOption(args, "--map", m);) {
        const int eq = m.indexOf('=');
        if (eq <= 0)
            return Usage();
        mapping.insert(m.left(eq), m.mid(eq + 1));
    }
    bool ok = false;
    // 1-based on the command line, 0-based here: "--heading-row 1" gives 0, and "0" gives -1,
    // which is a usage error.
    const int headingRow = heading.toInt(&ok) - 1;
    if (args.size() != 1 || !ok || headingRow < 0)
        return Usage();
    if (!HasRight("NOTE", "NOTEBATCHPRINT", noteId))
        return Fail(QStringLiteral("您没有批量打印票据的权限。"), 1);
    QList<QStringList> rows;
    QString error;
    if (!CTableReader::ReadFile(args.first(), rows, &error))
        return Fail(QStringLiteral("不能读取文件：") + error, 1);
    // The heading row must exist among the rows read.
    if (headingRow >= rows.size())
        return Fail(QStringLiteral("文件中没有数据。"), 1);
    const NotePrintEnvStruct env = NotePrintEnvStruct::Current();
    CJobImportFlow flow(env);
    if (mapping.isEmpty()) {
        CFormex formex;
        NotePrintContextStruct ctx;
        if (!NotePrintLoader::Load(noteId, NoteScratch::kPartList, env, ctx, formex))
            return 1;
        QStringList names;
        for (const auto& part : CJobImportFlow::Parts(formex))
            names << part.first;
        // The heading cells are matched against the note's part names to build the mapping.
        mapping = CJobImportFlow::ProposeMapping(rows[headingRow], names);
    }
    const int count = flow.Import(noteId, rows, headingRow, mapping);
    // A negative count means the import failed.
    if (count < 0)
        return 1;
    out << count << '\n';
    return 0;
}
} // namespace JobCli
