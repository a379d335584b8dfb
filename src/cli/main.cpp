/*
 * Entry point of the command-line tool. It pins the time zone, starts an offscreen Qt GUI
 * application and installs the console prompt and the subsystems. It then dispatches the first
 * argument to a command function through a name table. Help requests and unknown commands are
 * answered from the kUsage synopsis lines, and application state is shut down after the chosen
 * command returns its exit code.
 */
#include "account/AccountInstall.h"
#include "app/AppState.h"
#include "cli/AccountCommands.h"
#include "cli/BasedataCommands.h"
#include "cli/BillformCommand.h"
#include "cli/ConsolePrompt.h"
#include "cli/DeviceCommands.h"
#include "cli/NoteCommands.h"
#include "cli/PrintCommand.h"
#include "cli/ReconcileCommands.h"
#include "cli/JobCommands.h"
#include "cli/RecordCommands.h"
#include "cli/JournalCommands.h"
#include "cli/RegisterCommands.h"
#include "cli/SystemCommands.h"
#include "journal/JournalInstall.h"
#include "note/NoteInstall.h"
#include "platform/AppPaths.h"
#include "platform/LocalTimeZone.h"
#include "platform/Prompt.h"
#include "print/PrintInstall.h"
#include "pwdmachine/PwdMachineInstall.h"
#include "reconcile/ReconcileInstall.h"
#include "register/RegisterInstall.h"

#include <QGuiApplication>
#include <QMap>
#include <cstdio>
#include <functional>

namespace {
// Every command's synopsis; "pavlin-cli COMMAND --help" prints the lines of that command. A line that
// starts with a blank continues the one above.
const char* const kUsage[] = {
    "init [--server S] [--user U] [--password-stdin]",
    "status",
    "billform words AMOUNT --style N",
    "billform date YYYY-MM-DD --format N [--labels 0|1|2]",
    "billform parts FILE",
    "billform render FILE --out OUT.pdf|OUT.png [--set NAME=VALUE ...] [--offset-x MM] [--offset-y MM]",
    "         [--paper-mode M] [--paper-size N] [--paper-align A] [--orientation O] [--dpi D] [--face]",
    "backup run-due [--now \"YYYY-MM-DD HH:MM:SS\"]",
    "account list | create --name N --year Y [--company C] [--address A] | import FILE",
    "account backup|export|restore|delete|close-year|reset-close ID ... [--name N] [--yes]",
    "user add --account ID --name N --password-stdin | user list --account ID",
    "basedata import --account ID --class N FILE.csv | basedata list --account ID --class N",
    "note list --account ID | note export --account ID NOTEID FILE",
    "note import --account ID FILE [--folder PATH] [--type NAME] [--as-new|--overwrite]",
    "note edit --account ID NOTEID [--rename OLD=NEW] [--set PART:KEY=VALUE] [--delete PART] ... | note local "
    "--account ID NOTEID on|off|list",
    "register <command> --account ID ... (pavlin-cli register lists its commands)",
    "journal <command> --account ID ... (pavlin-cli journal lists its commands)",
    "records query|union|show|void|unvoid|delete|clear|export --account ID ...",
    "scheme list|set --account ID --note NOTEID --type 0|1 [KEY=PART ...]",
    "print --account ID --note NOTEID [--set NAME=VALUE]... [--printer P | --pdf FILE] "
    "[--save-only|--print-only]",
    "user grant --account ID --name N --right MODULE:FUNCTION [--note NOTEID] [--limit X]",
    "device list|notes|config|test|compute|simulate ... (pavlin-cli device lists its commands)",
    "reconcile <command> --account ID ... (pavlin-cli reconcile lists its commands)",
    "job add|import|list|approve|reject|print|delete|clear --account ID ... (pavlin-cli job lists them)",
};

// COMMAND empty: every command.
void PrintUsage(std::FILE* out, const QString& command) {
    std::fprintf(out, "usage: pavlin-cli <command> [options]\n");
    bool shown = false;
    for (const char* line : kUsage) {
        const QString text = QString::fromUtf8(line);
        // Only a head line decides visibility, and continuation lines inherit it. So 'billform'
        // also shows the bracketed line under its render line, and each head line with a matching
        // first word is shown, such as both 'user' lines.
        if (!text.startsWith(' '))
            shown = command.isEmpty() || text.section(' ', 0, 0) == command;
        if (shown)
            std::fprintf(out, "  %s\n", line);
    }
    std::fprintf(out, "Exit codes: 0 done, 1 failed, 2 usage, 3 refused by a check or an answer.\n");
}

bool IsHelp(const QString& arg) {
    // Only the first argument is tested with this; after a command, just --help and -h are looked
    // for.
    return arg == QLatin1String("--help") || arg == QLatin1String("-h") || arg == QLatin1String("help");
}

// The tool's own arguments, read before Qt sees any: Qt is given the program name alone, so none of them
// (--style, -platform, --name, -display …) is ever taken as a Qt option.
QStringList ToolArguments(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}
} // namespace

int main(int argc, char** argv) {
    PinLocalTimeZone();
    // Rendering needs a GUI application, but the tool never opens a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CAppPaths::EnsureRuntimeFolder();
    QStringList args = ToolArguments(argc, argv);
    // QGuiApplication keeps references to argc and argv, so these must stay alive for the whole of
    // main.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    QGuiApplication::setApplicationName("pavlin-cli");
    CConsolePrompt prompt;
    // Installed before the subsystems and commands, which reach it through Prompt(); the register
    // command swaps in its own prompt and puts this one back.
    SetPrompt(&prompt);
    InstallAccountSubsystem();
    InstallNoteSubsystem();
    InstallPrintSubsystem();
    InstallRegisterSubsystem();
    InstallJournalSubsystem();
    InstallPwdMachineSubsystem();
    InstallReconcileSubsystem();
    // Each command is given the arguments that follow its name.
    const QMap<QString, std::function<int(const QStringList&)>> commands = {
        {"init", RunInitCommand},         {"status", RunStatusCommand},   {"billform", RunBillformCommand},
        {"backup", RunBackupCommand},     {"account", RunAccountCommand}, {"user", RunUserCommandOrGrant},
        {"basedata", RunBasedataCommand}, {"note", RunNoteCommand},       {"register", RunRegisterCommand},
        {"records", RunRecordsCommand},   {"scheme", RunSchemeCommand},   {"print", RunPrintCommand},
        {"device", RunDeviceCommand},
        {"journal", RunJournalCommand},
        {"reconcile", RunReconcileCommand},
        {"job", RunJobCommand},
    };
    if (!args.isEmpty() && IsHelp(args.first())) {
        // 'pavlin-cli help register' prints only the register lines; a missing or unknown second
        // word prints all lines. Either way the exit code is 0.
        PrintUsage(stdout, args.size() > 1 && commands.contains(args[1]) ? args[1] : QString());
        return 0;
    }
    // With no command or an unknown one, the full usage goes to standard error and the exit code
    // is 2.
    if (args.isEmpty() || !commands.contains(args.first())) {
        PrintUsage(stderr, {});
        return 2;
    }
    const QString command = args.takeFirst();
    // --help or -h anywhere after a known command prints that command's lines instead of running
    // it.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        PrintUsage(stdout, command);
        return 0;
    }
    const int code = commands[command](args);
    // Runs after every dispatched command, whatever code it returned.
    CAppState::Instance().Shutdown();
    return code;
}
