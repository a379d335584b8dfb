#include "account/AccountInstall.h"
#include "app/AppState.h"
#include "cli/AccountCommands.h"
#include "cli/BasedataCommands.h"
#include "cli/BillformCommand.h"
#include "cli/ConsolePrompt.h"
#include "cli/NoteCommands.h"
#include "cli/RegisterCommands.h"
#include "cli/SystemCommands.h"
#include "note/NoteInstall.h"
#include "platform/AppPaths.h"
#include "platform/Prompt.h"
#include "register/RegisterInstall.h"

#include <QGuiApplication>
#include <QMap>
#include <cstdio>
#include <functional>

namespace {
void usage() {
    std::fprintf(stderr, "usage: pavlin-cli <command> [options]\n"
                         "  init [--server S] [--user U] [--password-stdin]\n"
                         "  status\n"
                         "  billform words|date|parts|render ...\n"
                         "  backup run-due [--now \"YYYY-MM-DD HH:MM:SS\"]\n"
                         "  account ... | user ...\n"
                         "  basedata import|list --account ID --class N [FILE.csv]\n"
                         "  register <command> --account ID ... (pavlin-cli register for its commands)\n");
}
} // namespace

int main(int argc, char** argv) {
    // Rendering needs a GUI application, but the tool never opens a window. Always offscreen: a windowing
    // platform would take options such as "--name" out of the command line for itself.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CAppPaths::EnsureRuntimeFolder();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("pavlin-cli");
    CConsolePrompt prompt;
    SetPrompt(&prompt);
    InstallAccountSubsystem();
    InstallNoteSubsystem();
    InstallRegisterSubsystem();
    const QMap<QString, std::function<int(const QStringList&)>> commands = {
        {"init", RunInitCommand},         {"status", RunStatusCommand},   {"billform", RunBillformCommand},
        {"backup", RunBackupCommand},     {"account", RunAccountCommand}, {"user", RunUserCommand},
        {"basedata", RunBasedataCommand}, {"note", RunNoteCommand},
        {"register", RunRegisterCommand},
    };
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || !commands.contains(args.first())) {
        usage();
        return 2;
    }
    const QString command = args.takeFirst();
    const int code = commands[command](args);
    CAppState::Instance().Shutdown();
    return code;
}
