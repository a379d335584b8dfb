/*
 * Implements init, which writes the server configuration from options and prepares the system.
 * Also implements status, which reports the configured engine, the system database version and the
 * number of account sets. Both commands give the startup an asker set to refuse setup, so a
 * configuration that does not connect ends the command with exit code 1.
 */
#include "cli/SystemCommands.h"

#include "cli/CliArgs.h"

#include "app/AppState.h"
#include "app/PavlinDBVer.h"
#include "app/ServerConfig.h"
#include "app/ServerSetupAsker.h"
#include "app/Startup.h"
#include "db/AdoConnection.h"
#include "db/ConnectionText.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace {
// Nobody can be asked on the command line: a missing configuration takes the defaults, a failed
// connection ends the command.
class CNoAsker : public IServerSetupAsker {
public:
    // Returns the flag, so the caller decides whether a setup question is accepted.
    bool AskServerSetup(ServerConfigStruct&) override { return m_allowDefaults; }
    bool m_allowDefaults = true;
};

} // namespace

int RunInitCommand(const QStringList& arguments) {
    QStringList args = arguments;
    const bool existed = ServerConfigStruct::FileExists();
    ServerConfigStruct previous = existed ? ServerConfigStruct::Load() : ServerConfigStruct();
    ServerConfigStruct config = previous;
    // With no configuration file, init writes one even without options; an existing file is
    // rewritten only when an option is given.
    bool given = !ServerConfigStruct::FileExists();
    QString value;
    if (CliArgs::TakeOption(args, "--server", value)) {
        config.server = value;
        given = true;
    }
    if (CliArgs::TakeOption(args, "--user", value)) {
        config.user = value;
        given = true;
    }
    if (CliArgs::TakeFlag(args, "--password-stdin")) {
        QTextStream in(stdin);
        // Only the first line of standard input is read as the password.
        config.password = in.readLine();
        given = true;
    }
    if (!args.isEmpty()) {
        std::fprintf(stderr, "init: unknown argument %s\n", args.first().toUtf8().constData());
        return 2;
    }
    if (given && !config.Save()) {
        std::fprintf(stderr, "init: cannot write %s\n", ServerConfigStruct::FilePath().toUtf8().constData());
        return 1;
    }
    CNoAsker asker;
    asker.m_allowDefaults = false;
    CStartup startup;
    const StartupResult result = startup.PrepareSystem(asker);
    startup.Exit();
    if (result == StartupResult::Ok)
        return 0;
    // Nothing of a configuration that does not work stays behind: the next start asks again.
    if (given && !existed)
        QFile::remove(ServerConfigStruct::FilePath());
    else if (given)
        previous.Save();
    return 1;
}

int RunStatusCommand(const QStringList&) {
    if (!ServerConfigStruct::FileExists()) {
        std::fprintf(stderr, "status: no server configuration; run 'pavlin-cli init' first\n");
        return 1;
    }
    CAppState::Instance().serverConfig = ServerConfigStruct::Load();
    const ServerConfigStruct& config = CAppState::Instance().serverConfig;
    QTextStream out(stdout);
    out << "engine: " << (IsEmbeddedServer(config.server) ? "sqlite" : "postgresql") << '\n';
    out << "server: " << config.server << '\n';
    CNoAsker asker;
    asker.m_allowDefaults = false;
    CStartup startup;
    // Status reads; it never creates or upgrades anything.
    const bool connected = startup.ReadServerConfiguration(asker) == StartupResult::Ok &&
                           startup.LoadServerPaths() && startup.ConnectSystemDatabase();
    if (!connected) {
        // Flushed so that the engine and server lines appear even when the connection fails.
        out.flush();
        startup.Exit();
        return 1;
    }
    out << "system-version: " << CPavlinDBVer(&SystemConnection(), &SystemConnection()).GetSystemVersion()
        << '\n';
    // Counts the rows of CN_Account in the system database.
    out << "account-sets: " << SystemConnection().QueryLong("SELECT COUNT(*) FROM CN_Account") << '\n';
    out.flush();
    startup.Exit();
    return 0;
}
