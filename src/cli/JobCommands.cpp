/*
 * Dispatches the "job" subcommands. RunJobCommandWith removes the shared --answers, --yes and
 * --accept-setup options and installs a prompt that answers from them. It then opens a CLI session
 * on the remaining arguments, calls the matching JobCli function and restores the console prompt.
 * Each subcommand takes its own options from what is left, checks the user's right on the note,
 * and then works with CPrintJobInfo for stored jobs, CFormex and NotePrintLoader for the note's
 * parts, or CNoteApprovalFlow for approvals. Exit codes follow the usage text.
 */
#include "cli/JobCommands.h"

#include "account/ACLInfo.h"
#include "app/AppState.h"
#include "billform/Formex.h"
#include "cli/CliArgs.h"
#include "cli/JobCommandsInternal.h"
#include "cli/RegisterCliSession.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "note/NoteScratch.h"
#include "platform/Prompt.h"
#include "print/NotePartValues.h"
#include "print/NotePrintLoader.h"
#include "print/PrintJobInfo.h"
#include "register/NoteApprovalFlow.h"
#include "register/NoteQuotaAuditInfo.h"
#include "register/RegisterContext.h"

#include <QTextStream>
#include <cstdio>

namespace JobCli {
// Written to stderr so that stdout carries only IDs, counts or list rows.
int Usage() {
    std::fprintf(
        stderr,
        "usage: pavlin-cli job add --account ID --note NOTEID --set NAME=VALUE... [--source 0|1]\n"
        "       pavlin-cli job import --account ID --note NOTEID FILE [--map COLUMN=PART]... [--heading-row "
        "N]\n"
        "       pavlin-cli job list --account ID --note NOTEID [--mode batch|pending|printed|mine]\n"
        "       pavlin-cli job approve|reject --account ID JOBID [--reason R]\n"
        "       pavlin-cli job print --account ID --note N[,N...] [--range R] [--copies N] [--collate]\n"
        "                  [--interleave] [--paper single|continuous] [--side] [--printer Q | --pdf FILE]\n"
        "                  [--paper-reminder] [--on-password-failure ask|skip|stop] [--accept-setup]\n"
        "                  [--report FILE|-]\n"
        "       pavlin-cli job delete --account ID JOBID --yes\n"
        "       pavlin-cli job clear --account ID --note NOTEID --yes\n"
        "  every command: [--user NAME --password-stdin] [--answers y,n,c,o] [--yes]\n"
        "  add prints the job's ID, import the count, print the printed jobs' IDs in print order.\n"
        "  --report: the run report (printed jobs with number, payee, amount and total; jobs not printed\n"
        "  and why) into FILE (.txt, .htm or .xlsx), or with - on standard output instead of the IDs.\n"
        "  exit 0 done (print: every job printed), 1 refused, failed or nothing printed,\n"
        "  2 usage, 3 some jobs skipped (print) or stopped by an answer\n");
    return 2;
}

// Shown through the current prompt, which during a subcommand is the answering prompt installed by
// RunJobCommandWith.
int Fail(const QString& text, int code) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Error);
    return code;
}

// Any empty, non-numeric or non-positive item fails the whole list: "3,5" gives {3, 5}, while
// "3,,5" and "0" fail.
bool Ids(const QString& text, QList<int>& ids) {
    ids.clear();
    for (const QString& item : text.split(',')) {
        bool ok = false;
        const int id = item.trimmed().toInt(&ok);
        if (!ok || id <= 0)
            return false;
        ids << id;
    }
    return !ids.isEmpty();
}

// Any mode other than the three named ones selects the batch list; a failed query returns an empty
// list, the same as a note with no jobs.
QList<int> JobIdsOf(const QString& noteId, const QString& mode) {
    QString condition = QStringLiteral("SourceType < 2");
    QVariantList params{noteId};
    if (mode == "pending") {
        condition = QStringLiteral("SourceType = 2");
    } else if (mode == "printed") {
        condition = QStringLiteral("SourceType = 3");
    } else if (mode == "mine") {
        condition = QStringLiteral("SourceType = 2 AND UserID = ?");
        params << CurrentUserID();
    }
    QList<int> ids;
    CAdoRecordSet rs(&AccountConnection());
    // The condition is always one of the fixed strings above; only the note ID and user ID are
    // bound as parameters.
    if (!rs.Open("SELECT ID FROM CN_PrintJobInfo WHERE NoteID = ? AND " + condition + " ORDER BY ID", params))
        return ids;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int id = 0;
        rs.GetValue("ID", id);
        ids << id;
    }
    return ids;
}

namespace {
bool loadNote(const QString& noteId, CFormex& formex, NotePrintContextStruct& ctx) {
    return NotePrintLoader::Load(noteId, NoteScratch::kPartList, NotePrintEnvStruct::Current(), ctx, formex);
}

} // namespace

// Fills the note's parts from the --set values and stores them as one new job of source type 0 or
// 1, printing its ID.
int Add(QStringList& args, QTextStream& out) {
    QString noteId, source = QStringLiteral("1");
    if (!CliArgs::TakeOption(args, "--note", noteId))
        return Usage();
    CliArgs::TakeOption(args, "--source", source);
    QStringList sets;
    for (QString v; CliArgs::TakeOption(args, "--set", v);)
        sets << v;
    // Source must be "0" or "1", at least one --set is required, and any leftover argument is a
    // usage error.
    if (!args.isEmpty() || (source != "0" && source != "1") || sets.isEmpty())
        return Usage();
    // A pre-issued job is the printing window's "预开票"; an imported one belongs to batch printing.
    const bool preIssue = source == "0";
    if (!HasRight("NOTE", preIssue ? "NOTEPREPRINT" : "NOTEBATCHPRINT", noteId))
        return Fail(preIssue ? QStringLiteral("您没有预开票的权限。")
                             : QStringLiteral("您没有批量打印票据的权限。"),
                    1);
    CFormex formex;
    NotePrintContextStruct ctx;
    if (!loadNote(noteId, formex, ctx))
        return 1;
    for (const QString& s : sets) {
        // Splits at the first '=' only, so "Payee=A=B" sets part "Payee" to "A=B"; a missing '='
        // or an empty name is a usage error.
        const int eq = s.indexOf('=');
        if (eq <= 0)
            return Usage();
        const int part = formex.FindPartByName(s.left(eq));
        // A part number of 0 or below means the note has no part with that name.
        if (part <= 0)
            return Fail(QStringLiteral("票据上没有部件“%1”。").arg(s.left(eq)), 1);
        formex.SetPartText(part, s.mid(eq + 1));
    }
    const NotePrintEnvStruct env = NotePrintEnvStruct::Current();
    CPrintJobInfo::StuPrintJobList job;
    job.userId = env.userId;
    job.userName = env.userName;
    job.noteId = noteId;
    job.noteName = ctx.noteName;
    const QDateTime now = QDateTime::currentDateTime();
    // Drops the milliseconds, so 10:15:30.742 is stored as 10:15:30.
    job.printTime = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    job.hostName = env.hostName;
    job.sourceType = source.toInt();
    // Collected after every --set is applied, so the job holds the final part values.
    job.rows = NotePartValues::Collect(formex);
    CPrintJobInfo store;
    const int id = store.Add(job);
    if (id <= 0)
        return Fail("保存打印任务失败：" + store.ErrorText(), 1);
    out << id << '\n';
    return 0;
}

// Prints one tab-separated row per job: ID, source type, time, user, then an approval status in
// the non-batch modes, then the note's stored part values.
int List(QStringList& args, QTextStream& out) {
    QString noteId, mode = QStringLiteral("batch");
    if (!CliArgs::TakeOption(args, "--note", noteId))
        return Usage();
    CliArgs::TakeOption(args, "--mode", mode);
    static const QStringList modes = {"batch", "pending", "printed", "mine"};
    if (!args.isEmpty() || !modes.contains(mode))
        return Usage();
    if (!HasRight("NOTE", "NOTEOPEN", noteId))
        return Fail(QStringLiteral("您没有打开这张票据的权限。"), 1);
    CFormex formex;
    NotePrintContextStruct ctx;
    if (!loadNote(noteId, formex, ctx))
        return 1;
    QStringList names;
    // Only parts that NotePartValues stores become columns, in PartIds order, which matches the
    // values added per row below.
    for (int id : formex.PartIds())
        if (NotePartValues::IsStored(formex, id))
            names << formex.GetPartName(id);
    bool ok = false;
    const QList<CPrintJobInfo::StuPrintJobList> jobs = CPrintJobInfo().ReadMany(JobIdsOf(noteId, mode), &ok);
    if (!ok)
        return Fail("读取打印任务失败：" + AccountConnection().ErrorText(), 1);
    // Only the approval lists have a status column; batch jobs are not submitted for approval.
    const bool approvals = mode != "batch";
    CNoteApprovalFlow approval(RegisterContext::Current());
    for (const CPrintJobInfo::StuPrintJobList& job : jobs) {
        QStringList cells{QString::number(job.id), QString::number(job.sourceType),
                          job.printTime.toString("yyyy-MM-dd HH:mm:ss"), job.userName};
        if (approvals) {
            QuotaJobStruct quota{job.id, job.noteId, job.noteName, job.userId, job.userName, QString()};
            CNoteQuotaAuditInfo::Status status = CNoteQuotaAuditInfo::Pending;
            // A failed lookup ends with 1, after the earlier rows have already been written to
            // OUT.
            if (!approval.Status(quota, status))
                return 1;
            cells << (status == CNoteQuotaAuditInfo::Approved   ? "approved"
                      : status == CNoteQuotaAuditInfo::Rejected ? "rejected"
                                                                : "pending");
        }
        for (const QString& name : names)
            cells << job.Value(name);
        out << cells.join('\t') << '\n';
    }
    return 0;
}

// Takes exactly one job ID; a reason is allowed only when rejecting, so "approve 7 --reason x" is
// a usage error.
int Decide(QStringList& args, bool approve) {
    QString reason;
    CliArgs::TakeOption(args, "--reason", reason);
    QList<int> ids;
    if (args.size() != 1 || !Ids(args.takeFirst(), ids) || ids.size() != 1 || (approve && !reason.isEmpty()))
        return Usage();
    return CNoteApprovalFlow(RegisterContext::Current()).Decide(ids[0], approve, reason) ? 0 : 1;
}

// Every ID is checked for existence and right before the question, so one missing or forbidden job
// means nothing is deleted.
int Delete(QStringList& args) {
    QList<int> ids;
    if (args.size() != 1 || !Ids(args.takeFirst(), ids))
        return Usage();
    CPrintJobInfo store;
    for (int id : ids) {
        CPrintJobInfo::StuPrintJobList job;
        if (!store.ReadHeader(id, job))
            return Fail(QStringLiteral("打印任务 %1 不存在。").arg(id), 1);
        if (!HasRight("NOTE", "NOTEBATCHPRINT", job.noteId))
            return Fail(QStringLiteral("您没有批量打印票据【%1】的权限。").arg(job.noteName), 1);
    }
    if (Prompt().Question(QStringLiteral("确定要删除票据记录吗？"), PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return 3;
    // Stops at the first failed delete, and the jobs deleted before it stay deleted.
    for (int id : ids)
        if (!store.Delete(id))
            return Fail("删除打印任务失败：" + store.ErrorText(), 1);
    return 0;
}

int Clear(QStringList& args) {
    QString noteId;
    if (!CliArgs::TakeOption(args, "--note", noteId) || !args.isEmpty())
        return Usage();
    // Only user ID 0 may clear.
    if (CurrentUserID() != 0) {
        Prompt().Message(QStringLiteral("您没有清空数据的权限,请以管理员用户身份登录后再试。"));
        return 1;
    }
    if (Prompt().Question(QStringLiteral("清空数据将导致该票据所有的批量打印记录被删除。请确定是否继续。"),
                          PromptButtons::YesNo) != PromptAnswer::Yes)
        return 3;
    // The batch list clears its own jobs: submissions awaiting approval are not its to delete.
    CPrintJobInfo store;
    // Jobs awaiting approval and printed ones remain, since only pre-issued and imported types are
    // passed.
    if (!store.DeleteNoteOfTypes(noteId, {CPrintJobInfo::PreIssued, CPrintJobInfo::Imported}))
        return Fail("删除打印任务失败：" + store.ErrorText(), 1);
    return 0;
}
} // namespace JobCli

int RunJobCommandWith(const QStringList& arguments, QTextStream& out) {
    QStringList args = arguments;
    if (args.isEmpty())
        return JobCli::Usage();
    const QString sub = args.takeFirst();
    QString answers;
    // Removed before session.Open sees the arguments, so the session and the subcommands never
    // receive these options.
    CliArgs::TakeOption(args, "--answers", answers);
    const bool yes = CliArgs::TakeFlag(args, "--yes");
    const bool acceptSetup = CliArgs::TakeFlag(args, "--accept-setup");
    static const QStringList subs = {"add",    "import", "list",   "approve",
                                     "reject", "print",  "delete", "clear"};
    if (!subs.contains(sub))
        return JobCli::Usage();
    IPrompt& console = Prompt();
    CRegisterCliPrompt answering(console, answers.split(',', Qt::SkipEmptyParts), yes);
    SetPrompt(&answering);
    int code = 1;
    {
        CRegisterCliSession session;
        bool badUsage = false;
        if (!session.Open(args, badUsage)) {
            // A usage problem in the login options shows the usage text (exit 2); any other
            // failure to open gives 1.
            code = badUsage ? JobCli::Usage() : 1;
        } else if (sub == "add") {
            code = JobCli::Add(args, out);
        } else if (sub == "import") {
            code = JobCli::Import(args, out);
        } else if (sub == "list") {
            code = JobCli::List(args, out);
        } else if (sub == "approve" || sub == "reject") {
            code = JobCli::Decide(args, sub == "approve");
        } else if (sub == "print") {
            code = JobCli::Print(args, out, acceptSetup);
        } else if (sub == "delete") {
            code = JobCli::Delete(args);
        } else {
            code = JobCli::Clear(args);
        }
    }
    SetPrompt(&console);
    return code;
}

int RunJobCommand(const QStringList& args) {
    QTextStream out(stdout);
    const int code = RunJobCommandWith(args, out);
    // Flushed before returning so all output reaches stdout before the process exits.
    out.flush();
    return code;
}
