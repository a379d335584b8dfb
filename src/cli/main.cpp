#include "app/Prompt.h"
#include "cli/BasedataCommands.h"
#include "cli/ConsolePrompt.h"
#include "cli/SystemCommands.h"

#include <QCoreApplication>
#include <QMap>
#include <cstdio>
#include <functional>

namespace {
void usage() {
    std::fprintf(stderr, "usage: pavlin-cli <command> [options]\n"
                         "  init [--server S] [--user U] [--password-stdin]\n"
                         "  status\n");
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("pavlin-cli");
    CConsolePrompt prompt;
    SetPrompt(&prompt);
    const QMap<QString, std::function<int(const QStringList&)>> commands = {
        {"init", RunInitCommand},
        {"status", RunStatusCommand},
        {"basedata", RunBasedataCommand},
    };
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || !commands.contains(args.first())) {
        usage();
        return 2;
    }
    const QString command = args.takeFirst();
    return commands[command](args);
}
