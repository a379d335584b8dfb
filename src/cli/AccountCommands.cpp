/*
 * Runs the backup, account and user subcommands of the command-line tool against the system
 * database. Each entry point checks its first word, then opens a CSystemSession that reads the
 * server configuration without asking, loads the server paths and connects the system database;
 * the session lasts until the command returns and calls CStartup::Exit when it goes away. Handlers
 * strip their options from the argument list with CliArgs before checking what remains. Exit codes
 * are 0 when done, 1 when failed and 2 for a usage error. Restore and delete swap the global
 * prompt for a CYesPrompt only while --yes is in force.
 */
#include "cli/AccountCommands.h"
#include "cli/CliArgs.h"

#include "account/AccountInfo.h"
#include "account/BakPlanInfo.h"
#include "account/UserInfo.h"
#include "app/AppState.h"
#include "app/ServerSetupAsker.h"
#include "app/Startup.h"
#include "cli/CliAccount.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"

#include <QDateTime>
#include <QTextStream>
#include <cstdio>

namespace {
// Declines every server-setup request, so start-up never asks for a configuration interactively;
// CSystemSession checks first that the configuration file exists.
class CRefusingAsker : public IServerSetupAsker {
public:
    bool AskServerSetup(ServerConfigStruct&) override { return false; }
};

// "--yes" answers the questions of a flow with Yes; messages still go where the program's prompt sends them.
class CYesPrompt : public IPrompt {
public:
    explicit CYesPrompt(IPrompt& inner) : m_inner(inner) {}
    void Message(const QString& text, const QString& caption, PromptIcon icon) override {
        m_inner.Message(text, caption, icon);
    }
    // Shows the question through the inner prompt as a plain message, then answers Yes to YesNo
    // and YesNoCancel sets and Ok to every other button set.
    PromptAnswer Question(const QString& text, PromptButtons buttons, const QString& caption,
                          PromptIcon icon) override {
        m_inner.Message(text, caption, icon);
        return buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel ? PromptAnswer::Yes
                                                                                        : PromptAnswer::Ok;
    }
    // No file, folder or text can be supplied without a person, so the choosers return empty
    // strings and AskText reports no answer.
    QString ChooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseFolder(const QString&, const QString&) override { return {}; }
    bool AskText(const QString&, const QString&, QString&, bool) override { return false; }

private:
    IPrompt& m_inner;
};

// The system database, reached as the workstation reaches it, without creating or upgrading anything.
class CSystemSession {
public:
    // m_open stays false when the configuration file is missing; otherwise the && chain stops at
    // the first failing step, so the paths load only after the configuration reads and the
    // database connects only after the paths load.
    CSystemSession() {
        if (!ServerConfigStruct::FileExists()) {
            std::fprintf(stderr, "no server configuration; run 'pavlin-cli init' first\n");
            return;
        }
        CRefusingAsker asker;
        m_open = m_startup.ReadServerConfiguration(asker) == StartupResult::Ok &&
                 m_startup.LoadServerPaths() && m_startup.ConnectSystemDatabase();
    }
    // Exit runs whenever a session ends, whether or not opening succeeded.
    ~CSystemSession() { m_startup.Exit(); }
    bool IsOpen() const { return m_open; }

private:
    CStartup m_startup;
    bool m_open = false;
};

// Prints the synopsis to standard error and returns 2, the usage exit code.
int usage(const char* text) {
    std::fprintf(stderr, "usage: pavlin-cli %s\n", text);
    return 2;
}

// Reports through whatever prompt is installed at the time of the call and returns 1, the failure
// exit code.
int refuse(const QString& message) {
    Prompt().Message(message);
    return 1;
}

// An ID argument naming an existing account set; 0 (after saying so) otherwise.
int accountArg(const QString& text) {
    bool ok = false;
    const int id = text.toInt(&ok);
    AccountStruct account;
    // Text that toInt cannot read, a value of zero or below, and any GetAccount result other than
    // 0 all count as missing; for example "12x" fails toInt and "-3" fails the range test.
    if (!ok || id <= 0 || CAccountInfo().GetAccount(id, account) != 0) {
        std::fprintf(stderr, "no account set %s\n", qPrintable(text));
        return 0;
    }
    return id;
}

int runDue(QStringList args, QTextStream& out) {
    QDateTime now = QDateTime::currentDateTime();
    QString at;
    // --now must match "yyyy-MM-dd HH:mm:ss" exactly; any other text gives an invalid QDateTime
    // and a usage error.
    if (CliArgs::TakeOption(args, "--now", at)) {
        now = QDateTime::fromString(at, "yyyy-MM-dd HH:mm:ss");
        if (!now.isValid())
            return usage("backup run-due [--now \"YYYY-MM-DD HH:MM:SS\"]");
    }
    if (!args.isEmpty())
        return usage("backup run-due [--now \"YYYY-MM-DD HH:MM:SS\"]");
    // The session is opened only after the arguments are checked, so a usage error needs no server
    // configuration.
    CSystemSession session;
    if (!session.IsOpen())
        return 1;
    int failures = 0;
    CBakPlanInfo plans;
    QList<int> done; // one backup per account set and run, however many of its plans are due
    for (const BakPlanStruct& plan : plans.ListPlans()) {
        // Plans are visited in ListPlans order: the first due plan of an account set triggers its
        // backup and marks the set as done. Later plans of that set are skipped even when due,
        // while a plan that is not due leaves the set unmarked.
        if (done.contains(plan.acctId) || !plans.IsDue(plan, now))
            continue;
        done << plan.acctId;
        QString file;
        // The name joins a fixed prefix and the wall clock to the second; it uses the real current
        // time, not the --now value that decides which plans are due.
        const QString name = "计划备份" + QDateTime::currentDateTime().toString("yyyyMMddHHmmss");
        // A failed backup is counted and the loop goes on with the remaining plans; only
        // successful backups print their file.
        if (CAccountInfo().BackupAccount(plan.acctId, name, &file) == 0)
            out << file << '\n';
        else
            ++failures;
    }
    // One failed backup is enough to make the run exit 1, even when others succeeded.
    return failures == 0 ? 0 : 1;
}

int accountCreate(QStringList args, QTextStream& out) {
    QString name, year, company, address;
    // A missing option leaves its string empty; FieldsRefusal then judges the name and year before
    // anything is created.
    CliArgs::TakeOption(args, "--name", name);
    CliArgs::TakeOption(args, "--year", year);
    CliArgs::TakeOption(args, "--company", company);
    CliArgs::TakeOption(args, "--address", address);
    if (!args.isEmpty())
        return usage("account create --name N --year Y [--company C] [--address A]");
    const QString refusal = CAccountInfo::FieldsRefusal(name, year);
    if (!refusal.isEmpty())
        return refuse(refusal);
    bool ok = false;
    AccountStruct account;
    account.acctName = name.trimmed();
    // The year must also parse as an integer from 1900 to 9999, so "24" or "20x4" gives a usage
    // error even after FieldsRefusal accepts it.
    account.acctYear = year.toInt(&ok);
    account.unitName = company;
    account.unitAddress = address;
    if (!ok || account.acctYear < 1900 || account.acctYear > 9999)
        return usage("account create --name N --year Y (a year of four digits)");
    const int result = CAccountInfo().CreateAccount(account);
    // CreateAccount's result 2 is reported as a duplicate name and any other nonzero result as a
    // general failure; on 0 the command prints account.id as it stands after the call.
    if (result == 2)
        return refuse("账套名称不能重复。");
    if (result != 0)
        return refuse("账套建立失败。");
    out << account.id << '\n';
    return 0;
}

int accountCommand(const QString& command, QStringList args, QTextStream& out) {
    CAccountInfo accounts;
    // "list" prints one tab-separated line per account set: id, name, year, haveClose and the name
    // of its database.
    if (command == "list") {
        for (const AccountStruct& a : accounts.ListAccounts())
            out << a.id << '\t' << a.acctName << '\t' << a.acctYear << '\t' << a.haveClose << '\t'
                << CAccountInfo::DatabaseNameOf(a.id, a.acctYear) << '\n';
        return 0;
    }
    if (command == "create")
        return accountCreate(args, out);
    // "import" takes exactly one file and prints the ID that ImportAccount returns through its
    // pointer.
    if (command == "import") {
        if (args.size() != 1)
            return usage("account import FILE");
        int id = 0;
        if (accounts.ImportAccount(args.first(), &id) != 0)
            return 1;
        out << id << '\n';
        return 0;
    }
    // --yes and --name are removed before the ID is taken, so they may come before or after it.
    const bool yes = CliArgs::TakeFlag(args, "--yes");
    QString name;
    const bool named = CliArgs::TakeOption(args, "--name", name);
    if (args.isEmpty())
        return usage("account <command> ID ...");
    // The ID is the first argument that remains; every later command works only on a set that
    // exists.
    const int id = accountArg(args.takeFirst());
    if (id == 0)
        return 1;
    if (command == "backup") {
        if (!named || name.trimmed().isEmpty())
            return refuse("备份名称不能为空。");
        QString file;
        if (accounts.BackupAccount(id, name.trimmed(), &file) != 0)
            return 1;
        out << file << '\n';
        return 0;
    }
    // Export needs exactly one remaining argument, the target file.
    if (command == "export")
        return args.size() == 1 ? (accounts.ExportAccount(id, args.first()) == 0 ? 0 : 1)
                                : usage("account export ID FILE");
    if (command == "close-year")
        return accounts.CloseYear(id) == 0 ? 0 : 1;
    if (command == "reset-close")
        return accounts.ResetYearClose(id) ? 0 : 1;
    // An unknown command is rejected only here, after its ID has been checked, so an unknown
    // command with a bad ID reports the missing account set instead of the usage text.
    if (command != "restore" && command != "delete")
        return usage("account list|create|backup|export|import|restore|delete|close-year|reset-close");
    if (command == "restore" && args.size() != 1)
        return usage("account restore ID FILE --yes");
    // Questions are answered only by --yes; without it they get No, as nobody is there to answer.
    IPrompt& console = Prompt();
    CYesPrompt agreeing(console);
    if (yes)
        SetPrompt(&agreeing);
    // Restore reads its file from the single remaining argument. The console prompt is reinstalled
    // on the next line whatever the result.
    const int result =
        command == "restore" ? accounts.RestoreAccount(id, args.first()) : accounts.DeleteAccount(id);
    SetPrompt(&console);
    return result == 0 ? 0 : 1;
}

int userCommand(const QString& command, QStringList args, QTextStream& in, QTextStream& out) {
    QString account, name;
    CliArgs::TakeOption(args, "--account", account);
    const bool fromStdin = CliArgs::TakeFlag(args, "--password-stdin");
    const bool named = CliArgs::TakeOption(args, "--name", name);
    // All options are removed first; any leftover word, a missing --account or a command other
    // than add or list is a usage error.
    if (!args.isEmpty() || account.isEmpty() || (command != "add" && command != "list"))
        return usage("user add --account ID --name N --password-stdin | user list --account ID");
    const int id = accountArg(account);
    if (id == 0)
        return 1;
    // The account set's database is opened and prepared on a connection local to this call, so the
    // users are read and written there, not on a shared connection.
    CAdoConnection connection;
    QString error;
    if (!OpenAccountForCommand(id, connection, error))
        return refuse(error);
    CUserInfo users(&connection);
    if (command == "list") {
        for (const UserStruct& u : users.ListUsers())
            out << u.id << '\t' << u.userName << '\n';
        return 0;
    }
    if (!named || name.trimmed().isEmpty())
        return refuse("用户名不能为空。");
    // A nonzero FindUser result means a user of that name already exists.
    if (users.FindUser(name.trimmed()) != 0)
        return refuse("用户名不能重复，请重新输入。");
    // Exactly one line is read from IN with --password-stdin; without the flag the user gets an
    // empty password.
    const QString password = fromStdin ? in.readLine() : QString();
    const int user = users.AddUser(name.trimmed(), password);
    // AddUser returns 0 on failure, and the connection's error text is shown.
    if (user == 0)
        return refuse(connection.ErrorText());
    out << user << '\n';
    return 0;
}
} // namespace

// Only "run-due" is accepted; the remaining words go to runDue, which opens its own session.
int RunBackupCommandWith(const QStringList& args, QTextStream& out) {
    if (args.isEmpty() || args.first() != "run-due")
        return usage("backup run-due [--now \"YYYY-MM-DD HH:MM:SS\"]");
    return runDue(args.mid(1), out);
}

// A single system session serves whichever account subcommand runs and stays open until
// accountCommand returns.
int RunAccountCommandWith(const QStringList& args, QTextStream& out) {
    if (args.isEmpty())
        return usage("account list|create|backup|export|import|restore|delete|close-year|reset-close");
    CSystemSession session;
    if (!session.IsOpen())
        return 1;
    return accountCommand(args.first(), args.mid(1), out);
}

// As with accounts, the system session stays open while userCommand opens the account set's own
// database.
int RunUserCommandWith(const QStringList& args, QTextStream& in, QTextStream& out) {
    if (args.isEmpty())
        return usage("user add|list --account ID ...");
    CSystemSession session;
    if (!session.IsOpen())
        return 1;
    return userCommand(args.first(), args.mid(1), in, out);
}

// The wrappers bind the tested entry points to stdout and, for users, to stdin.
int RunBackupCommand(const QStringList& args) {
    QTextStream out(stdout);
    return RunBackupCommandWith(args, out);
}

int RunAccountCommand(const QStringList& args) {
    QTextStream out(stdout);
    return RunAccountCommandWith(args, out);
}

int RunUserCommand(const QStringList& args) {
    QTextStream in(stdin);
    QTextStream out(stdout);
    return RunUserCommandWith(args, in, out);
}
