#include "cli/AccountCommands.h"

#include "account/AccountInfo.h"
#include "account/BakPlanInfo.h"
#include "app/AppState.h"
#include "app/ServerSetupAsker.h"
#include "app/Startup.h"
#include "db/AdoConnection.h"

#include <QDateTime>
#include <QTextStream>
#include <cstdio>

namespace {
class CRefusingAsker : public IServerSetupAsker {
public:
    bool AskServerSetup(ServerConfigStruct&) override { return false; }
};

// Connects to the system database as the workstation does, without creating or upgrading anything.
bool connectSystem(CStartup& startup) {
    if (!ServerConfigStruct::FileExists()) {
        std::fprintf(stderr, "no server configuration; run 'pavlin-cli init' first\n");
        return false;
    }
    CRefusingAsker asker;
    return startup.ReadServerConfiguration(asker) == StartupResult::Ok && startup.LoadServerPaths() &&
           startup.ConnectSystemDatabase();
}

int runDue(QStringList args) {
    QDateTime now = QDateTime::currentDateTime();
    const int at = args.indexOf("--now");
    if (at >= 0) {
        now = QDateTime::fromString(args.value(at + 1), "yyyy-MM-dd HH:mm:ss");
        if (!now.isValid()) {
            std::fprintf(stderr, "backup run-due: --now takes \"YYYY-MM-DD HH:MM:SS\"\n");
            return 2;
        }
        args.remove(at, 2);
    }
    if (!args.isEmpty()) {
        std::fprintf(stderr, "backup run-due: unknown argument %s\n", qPrintable(args.first()));
        return 2;
    }
    CStartup startup;
    if (!connectSystem(startup)) {
        startup.Exit();
        return 1;
    }
    int failures = 0;
    QTextStream out(stdout);
    CBakPlanInfo plans;
    QList<int> done; // one backup per account set and run, however many of its plans are due
    for (const BakPlanStruct& plan : plans.ListPlans()) {
        if (done.contains(plan.acctId) || !plans.IsDue(plan, now))
            continue;
        done << plan.acctId;
        QString file;
        const QString name = "计划备份" + QDateTime::currentDateTime().toString("yyyyMMddHHmmss");
        if (CAccountInfo().BackupAccount(plan.acctId, name, &file) == 0)
            out << file << '\n';
        else
            ++failures;
    }
    out.flush();
    startup.Exit();
    return failures == 0 ? 0 : 1;
}
} // namespace

int RunBackupCommand(const QStringList& arguments) {
    QStringList args = arguments;
    if (args.isEmpty() || args.first() != "run-due") {
        std::fprintf(stderr, "usage: pavlin-cli backup run-due [--now \"YYYY-MM-DD HH:MM:SS\"]\n");
        return 2;
    }
    args.removeFirst();
    return runDue(args);
}
