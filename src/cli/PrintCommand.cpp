/*
 * Prints or saves one note from the command line by running the printing window's load, fill and
 * flow steps without the window. RunPrintCommandWith installs an answering prompt and opens the
 * session. printNote then parses the note options, checks the open right, loads the note into a
 * CFormex and lets CNotePrintFill fill it. It applies the --set values on top and runs
 * CNotePrintFlow. The flow's result becomes the exit code, and a job or record id is printed for
 * scripts.
 */
#include "cli/PrintCommand.h"

#include "account/ACLInfo.h"
#include "billform/Formex.h"
#include "cli/CliArgs.h"
#include "cli/RegisterCliSession.h"
#include "db/AdoConnection.h"
#include "note/NoteScratch.h"
#include "note/PrintParamInfo.h"
#include "platform/Prompt.h"
#include "print/NotePrintFill.h"
#include "print/NotePrintFlow.h"
#include "print/NotePrintLoader.h"

#include <QTextStream>
#include <cstdio>

namespace {
int usage() {
    std::fprintf(
        stderr,
        "usage: pavlin-cli print --account ID --note NOTEID [--set NAME=VALUE]... [--printer P | --pdf "
        "FILE]\n"
        "                  [--save-only | --print-only] [--answers y,n,...] [--accept-setup]\n"
        "                  [--user NAME --password-stdin]\n"
        "  --pdf writes what the printer (else the default printer) would receive; the record names it.\n"
        "  --accept-setup confirms the print-setup dialog of a note without printer parameters here.\n"
        "  exit 0 printed or saved, 1 error, 2 usage, 3 stopped by a check or an answer,\n"
        "  4 printer error, 5 sent for approval\n");
    return 2;
}

int fail(const QString& text, int code) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Error);
    return code;
}

// Printed and Saved both count as success. Any result not listed here gives 1.
int exitCode(NotePrintResult result) {
    switch (result) {
    case NotePrintResult::Printed:
    case NotePrintResult::Saved:
        return 0;
    case NotePrintResult::Stopped:
        return 3;
    case NotePrintResult::PrinterFailed:
        return 4;
    case NotePrintResult::SentForApproval:
        return 5;
    default:
        return 1;
    }
}

int printNote(QStringList& args, QTextStream& out, bool acceptSetup) {
    QString noteId, printer, pdf;
    if (!CliArgs::TakeOption(args, "--note", noteId))
        return usage();
    CliArgs::TakeOption(args, "--printer", printer);
    CliArgs::TakeOption(args, "--pdf", pdf);
    const bool saveOnly = CliArgs::TakeFlag(args, "--save-only");
    const bool printOnly = CliArgs::TakeFlag(args, "--print-only");
    QStringList sets;
    for (QString v; CliArgs::TakeOption(args, "--set", v);)
        sets << v;
    // Every word must have been consumed by an option. --save-only together with --print-only is a
    // usage error, and so is a --pdf name not ending in .pdf (in any case).
    if (!args.isEmpty() || (saveOnly && printOnly) ||
        (!pdf.isEmpty() && !pdf.endsWith(".pdf", Qt::CaseInsensitive)))
        return usage();

    NotePrintEnvStruct env = NotePrintEnvStruct::Current();
    if (!HasRight("NOTE", "NOTEOPEN", noteId))
        return fail(QStringLiteral("您没有打开这张票据的权限。"), 3);
    // The flow calls this for a note without printer parameters on this host. Without
    // --accept-setup it reports the dialog as declined. env is captured by reference, which holds
    // because the flow finishes before printNote returns.
    env.printSetup = [acceptSetup, &env](const QString& id, PrinterParamStruct& record) {
        // The dialog's choice: the printer the lookup named, with the parameters reset, saved for the note.
        Prompt().Message(QStringLiteral("打印设置"));
        if (!acceptSetup)
            return false;
        if (!CPrintParamInfo(&env.Conn()).SaveNoteSetup(id, env.hostName, record, false)) {
            Prompt().Message(QStringLiteral("保存打印参数失败。"), IPrompt::DefaultCaption(),
                             PromptIcon::Error);
            return false;
        }
        return true;
    };
    CFormex formex;
    NotePrintContextStruct ctx;
    ctx.mode = 0;
    ctx.printer = printer;
    ctx.pdfTarget = pdf;
    if (!NotePrintLoader::Load(noteId, NoteScratch::kPartList, env, ctx, formex))
        return 1;
    // Filling runs before the --set values, so those values override what the fill put in.
    CNotePrintFill(formex, ctx, env).OnOpen();
    for (const QString& s : sets) {
        // For "Payee=Acme", eq is 5. An '=' at the start, or none at all, is a usage error even
        // though the note is already loaded.
        const int eq = s.indexOf('=');
        if (eq <= 0)
            return usage();
        const QString name = s.left(eq);
        const int part = formex.FindPartByName(name);
        if (part <= 0)
            return fail(QStringLiteral("票据上没有部件“%1”。").arg(name), 1);
        formex.SetPartText(part, s.mid(eq + 1));
    }
    CNotePrintFlow flow(formex, ctx, env);
    // When neither flag is given, the plain Print command is used.
    const NotePrintResult result = flow.Run(saveOnly    ? NotePrintCommand::SaveOnly
                                            : printOnly ? NotePrintCommand::PrintOnly
                                                        : NotePrintCommand::Print);
    // A record id is printed only when it is positive.
    if (result == NotePrintResult::SentForApproval)
        out << "job " << flow.LastJobId() << '\n';
    else if ((result == NotePrintResult::Printed || result == NotePrintResult::Saved) && ctx.recordId > 0)
        out << "record " << ctx.recordId << '\n';
    return exitCode(result);
}
} // namespace

int RunPrintCommandWith(const QStringList& arguments, QTextStream& out) {
    QStringList args = arguments;
    QString answers;
    CliArgs::TakeOption(args, "--answers", answers);
    const bool acceptSetup = CliArgs::TakeFlag(args, "--accept-setup");
    IPrompt& console = Prompt();
    // Empty pieces are dropped, so leaving out --answers gives an empty list. The yes-to-all
    // switch is off for printing.
    CRegisterCliPrompt answering(console, answers.split(',', Qt::SkipEmptyParts), false);
    SetPrompt(&answering);
    int code = 1;
    {
        CRegisterCliSession session;
        bool badUsage = false;
        if (session.Open(args, badUsage))
            code = printNote(args, out, acceptSetup);
        else
            code = badUsage ? usage() : 1;
    }
    SetPrompt(&console);
    return code;
}

// Writes to standard output and flushes it before returning the exit code.
int RunPrintCommand(const QStringList& args) {
    QTextStream out(stdout);
    const int code = RunPrintCommandWith(args, out);
    out.flush();
    return code;
}
