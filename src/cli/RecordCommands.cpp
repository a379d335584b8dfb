/*
 * Runs the "records" verbs. RunRecordsCommandWith removes the common options (--account, --user,
 * --password-stdin, --yes, --answers), finds the verb's handler through RecordCommand, and opens
 * the account set with openSession. It then runs the handler with a CAnsweringPrompt installed as
 * the global prompt, so questions get the answers given on the command line. Afterwards it puts
 * back the console prompt, closes the account connection and calls CStartup::Exit, whether the
 * command worked or not. openSession records the current account and user in CAppState for the
 * handlers to use.
 */
#include "cli/RecordCommands.h"

#include "account/AccountInfo.h"
#include "account/UserInfo.h"
#include "app/AppState.h"
#include "app/ServerConfig.h"
#include "app/ServerSetupAsker.h"
#include "app/Startup.h"
#include "cli/CliAccount.h"
#include "cli/CliArgs.h"
#include "cli/RecordCommandArgs.h"
#include "cli/RecordCommandsInternal.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"

#include <QTextStream>
#include <cstdio>

namespace {
// Declines every server-setup request by returning false, without changing the configuration it is
// given.
class CRefusingAsker : public IServerSetupAsker {
public:
    bool AskServerSetup(ServerConfigStruct&) override { return false; }
};

// Prints to standard error and returns 2, the usage exit code, so callers can return it directly.
int usage() {
    std::fprintf(
        stderr,
        "usage: pavlin-cli records query --account ID --note NOTEID [--jobs] [--year Y | --month YYYY-MM |\n"
        "                     --day D | --from D --to D] [--by-user UID]... [--by-host H]... [--voided]\n"
        "                     [--where 'PART OP V[..V2]']... [--sum PART]... [--sort COL [--desc]]\n"
        "       pavlin-cli records union --account ID --notes ID,... [--scheme N] [filter options]\n"
        "       pavlin-cli records show --account ID --id N [--jobs]\n"
        "       pavlin-cli records void|unvoid|delete --account ID --id N [--jobs]\n"
        "       pavlin-cli records clear --account ID --note NOTEID [--jobs]\n"
        "  OP: = != ~ (contains) !~ >= <= .. ; a sub-table column is written sub-table/column\n"
        "  --user NAME --password-stdin acts as that user (else the administrator);\n"
        "  --yes answers every question Yes, --answers y,n,... in order; others get No.\n"
        "  exit 0 done, 1 bad input or failed, 2 usage, 3 refused\n");
    return 2;
}

// Questions answered from the command line, in order; messages and questions go on to the console.
class CAnsweringPrompt : public IPrompt {
public:
    CAnsweringPrompt(IPrompt& inner, QList<PromptAnswer> answers, bool yes)
        : m_inner(inner), m_answers(std::move(answers)), m_yes(yes) {}
    void Message(const QString& text, const QString& caption, PromptIcon icon) override {
        m_inner.Message(text, caption, icon);
    }
    PromptAnswer Question(const QString& text, PromptButtons buttons, const QString& caption,
                          PromptIcon icon) override {
        // The question text is shown through the inner prompt's Message, so the console still sees
        // what was asked, but the inner prompt is never asked for an answer.
        m_inner.Message(text, caption, icon);
        const bool yesNo = buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel;
        // Answers from --answers are used first, in order, whatever the buttons are. With "y,n"
        // and three questions, the first two get Yes and No, and the third falls through to --yes
        // or the default.
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        if (m_yes)
            return yesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
        // Without --yes, a YesNo question gets No and every other kind gets Cancel, YesNoCancel
        // included.
        return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
    // File choosers, folder choosers and text requests get nothing, so no command-line run waits
    // for input here.
    QString ChooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseFolder(const QString&, const QString&) override { return {}; }
    bool AskText(const QString&, const QString&, QString&, bool) override { return false; }

private:
    IPrompt& m_inner;
    QList<PromptAnswer> m_answers;
    bool m_yes;
};

// Items are trimmed and matched without regard to case, and empty items are skipped, so " Y, n,,c"
// gives Yes, No, Cancel. Any other item returns false, and the caller answers with usage.
bool parseAnswers(const QString& text, QList<PromptAnswer>& out) {
    for (const QString& a : text.split(',', Qt::SkipEmptyParts)) {
        const QString t = a.trimmed().toLower();
        if (t == "y")
            out << PromptAnswer::Yes;
        else if (t == "n")
            out << PromptAnswer::No;
        else if (t == "c")
            out << PromptAnswer::Cancel;
        else if (t == "o")
            out << PromptAnswer::Ok;
        else
            return false;
    }
    return true;
}

// Opens the account set as a login does: its schema brought up to date, the user checked.
int openSession(int accountId, const QString& userName, QTextStream* passwordIn) {
    if (!ServerConfigStruct::FileExists()) {
        std::fprintf(stderr, "no server configuration; run 'pavlin-cli init' first\n");
        return 1;
    }
    CStartup startup;
    CRefusingAsker asker;
    // The steps short-circuit: each runs only if the one before it succeeded, and any failure
    // gives exit 1.
    if (startup.ReadServerConfiguration(asker) != StartupResult::Ok || !startup.LoadServerPaths() ||
        !startup.ConnectSystemDatabase())
        return 1;
    AccountStruct set;
    // A non-positive ID is refused before any lookup; a non-zero result from GetAccount means the
    // set was not found.
    if (accountId <= 0 || CAccountInfo().GetAccount(accountId, set) != 0) {
        std::fprintf(stderr, "no account set %d\n", accountId);
        return 1;
    }
    CAdoConnection& db = AccountConnection();
    QString message;
    if (!OpenAccountForCommand(accountId, db, message)) {
        // The message from OpenAccountForCommand is preferred; when it is empty, the connection's
        // own error text is printed instead.
        std::fprintf(stderr, "%s\n", qPrintable(message.isEmpty() ? db.ErrorText() : message));
        return 1;
    }
    CAppState::Instance().currentAccountID = accountId;
    // User 0 is the state with no user logged in; tableOf in RecordExportCommand.cpp names it with
    // CUserInfo::AdminName.
    CAppState::Instance().currentUserID = 0;
    if (userName.isEmpty())
        return 0;
    CUserInfo users(&db);
    const int id = users.FindUser(userName);
    // One line is read from the stream even when the user was not found. Without a stream, the
    // password checked is empty.
    const QString password = passwordIn ? passwordIn->readLine() : QString();
    // An unknown user and a wrong password give the same message and the same exit code, 3.
    if (id <= 0 || users.CheckPassword(id, password) != 0) {
        std::fprintf(stderr, "用户名或密码错误。\n");
        return 3;
    }
    CAppState::Instance().currentUserID = id;
    return 0;
}
} // namespace

int RunRecordsCommandWith(const QStringList& arguments, QTextStream& out, QTextStream* passwordIn) {
    QStringList args = arguments;
    if (args.isEmpty())
        return usage();
    const QString verb = args.takeFirst();
    QString account, user, answers;
    if (!CliArgs::TakeOption(args, "--account", account))
        return usage();
    CliArgs::TakeOption(args, "--user", user);
    const bool passwordFromStdin = CliArgs::TakeFlag(args, "--password-stdin");
    // --user is accepted only together with --password-stdin.
    if (!user.isEmpty() && !passwordFromStdin)
        return usage();
    const bool yes = CliArgs::TakeFlag(args, "--yes");
    QList<PromptAnswer> answerList;
    if (CliArgs::TakeOption(args, "--answers", answers) && !parseAnswers(answers, answerList))
        return usage();
    bool ok = false;
    // Only the number format is checked here; 0 or a negative ID passes, and openSession then
    // fails it with exit 1.
    const int accountId = account.toInt(&ok);
    if (!ok)
        return usage();

    // An unknown verb is rejected before any configuration is read or any connection is opened.
    RecordCommandFn run = RecordCommand(verb);
    if (!run)
        return usage();
    int code = openSession(accountId, user, passwordFromStdin ? passwordIn : nullptr);
    if (code == 0) {
        IPrompt& console = Prompt();
        CAnsweringPrompt answering(console, answerList, yes);
        // The answering prompt is a local object, so the console prompt is put back before this
        // function returns.
        SetPrompt(&answering);
        code = run(args, out);
        SetPrompt(&console);
    }
    // Runs even when openSession failed; the code from openSession or from the handler is returned
    // unchanged.
    AccountConnection().Close();
    CStartup().Exit();
    return code;
}

int RunRecordsCommandWith(const QStringList& args, QTextStream& out) {
    QTextStream in(stdin);
    return RunRecordsCommandWith(args, out, &in);
}

// Makes "scheme" the verb, so the arguments go to RunRecordsScheme with the same common options
// and exit codes.
int RunSchemeCommand(const QStringList& args) {
    return RunRecordsCommand(QStringList{QStringLiteral("scheme")} + args);
}

int RunRecordsCommand(const QStringList& args) {
    QTextStream out(stdout);
    const int code = RunRecordsCommandWith(args, out);
    // Flushed so that everything written to standard output is out before the exit code is
    // returned.
    out.flush();
    return code;
}
