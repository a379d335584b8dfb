/*
 * Entry point for the "journal" commands. RunJournalCommandWith takes --yes and --answers,
 * installs an answering prompt and opens a session. It then passes a JournalCliStruct (remaining
 * arguments, journal context, output stream and a check for shown errors) to dispatch, which
 * routes each command to its handler. Any handler result of kUsage, including an unknown command,
 * prints the usage text once the prompt is restored. The struct's Take, Acct and Ids helpers
 * consume values from its arguments.
 */
#include "cli/JournalCommands.h"

#include "cli/CliArgs.h"
#include "cli/JournalCommandsInternal.h"
#include "cli/RegisterCliSession.h"
#include "journal/AcctInfo.h"
#include "platform/Prompt.h"

#include <QTextStream>
#include <cstdio>

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: pavlin-cli journal <command> --account ID [--user NAME --password-stdin]\n"
        "                  [--yes | --answers y,n,c,o]\n"
        "  account add --name N --type cash|bank [--bank-acct X] [--start YYYY-MM-DD] [--currency ID]\n"
        "              [--balance X] [--debit-total X] [--credit-total X] [--bank-balance X]\n"
        "  account list | account import FILE | account enable|pause|freeze|unfreeze|empty|delete NAME\n"
        "  item add --acct A --side journal|statement --date D (--debit X|--credit X) [--summary S]\n"
        "  param get KEY | param set KEY VALUE\n"
        "  period list | period natural | period set-end|set-begin N YYYY-MM-DD\n"
        "  add --acct A --date D (--debit X|--credit X) [--summary S] [--voucher V] [--cash-num N]\n"
        "      [--word W] [--settle-mode NAME] [--settle-id X] [--rate R] [--exchange]   (prints the ID)\n"
        "  transfer|deposit --acct A --to B --date D (--debit X|--credit X) [entry fields]\n"
        "  list --acct A --from D --to D [--foreign] [--text|--html|--xlsx|--pdf FILE]\n"
        "  post|unpost (ID ...|--all --acct A)\n"
        "  reverse ID --date D --text T\n"
        "  unreverse|delete|sign ID ...\n"
        "  import --acct A FILE [--unit 元|角|分|万元] [--map COLUMN=FIELD ...]\n"
        "  cash-count --acct A --date D NAME=PIECES ...\n"
        "  close-period [--reverse] A ...\n"
        "exit: 0 done, 1 failed, 2 usage, 3 refused by a check or an answer\n");
    return JournalCliStruct::kUsage;
}

int dispatch(const QString& command, JournalCliStruct& c) {
    if (command == "account")
        return JournalAccountCommand(c);
    if (command == "item")
        return JournalItemCommand(c);
    if (command == "param")
        return JournalParamCommand(c);
    if (command == "period")
        return JournalPeriodCommand(c);
    if (command == "close-period")
        return JournalCloseCommand(c);
    if (command == "add")
        return JournalAddCommand(c, QString());
    if (command == "transfer" || command == "deposit")
        return JournalAddCommand(c, command);
    if (command == "list")
        return JournalListCommand(c);
    if (command == "import")
        return JournalImportCommand(c);
    if (command == "cash-count")
        return JournalCashCountCommand(c);
    // The entry commands share one handler, which receives the command name to decide the action.
    const QStringList onEntries = {"post", "unpost", "reverse", "unreverse", "delete", "sign"};
    if (onEntries.contains(command))
        return JournalEntriesCommand(c, command);
    return JournalCliStruct::kUsage;
}

} // namespace

// Only the YYYY-MM-DD form parses; anything else gives an invalid QDate for the caller to reject.
QDate JournalCliDate(const QString& text) {
    return QDate::fromString(text, Qt::ISODate);
}

// Returns an empty string when the option is absent, so absent and empty values look alike.
QString JournalCliStruct::Take(const QString& name) {
    QString value;
    CliArgs::TakeOption(args, name, value);
    return value;
}

// A number is first tried as an account ID; if no account has that ID, the same text is looked up
// as a name. For example, "12" with no account 12 is searched as the name "12".
int JournalCliStruct::Acct(const QString& text) {
    CAcctInfo accts(&ctx.Conn());
    bool number = false;
    const int id = text.toInt(&number);
    AcctInfoStruct a;
    if (number && accts.Load(id, a))
        return id;
    const int byName = text.isEmpty() ? 0 : accts.FindByName(text);
    // Not found, or empty text, shows a message and returns 0.
    if (byName <= 0)
        Prompt().Message(QStringLiteral("没有账户“%1”。").arg(text));
    return std::max(0, byName);
}

bool JournalCliStruct::Ids(QList<int>& ids) {
    // Consumes every remaining argument as an ID; on the first bad one it returns false with ARGS
    // untouched and IDS holding the values read so far, including the bad one.
    for (const QString& a : args) {
        bool ok = false;
        ids << a.toInt(&ok);
        if (!ok || ids.last() <= 0)
            return false;
    }
    args.clear();
    return !ids.isEmpty();
}

int RunJournalCommandWith(const QStringList& arguments, QTextStream& out) {
    QStringList args = arguments;
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    const bool yes = CliArgs::TakeFlag(args, "--yes");
    QString answers;
    CliArgs::TakeOption(args, "--answers", answers);
    IPrompt& console = Prompt();
    CRegisterCliPrompt prompt(console, answers.split(',', Qt::SkipEmptyParts), yes);
    SetPrompt(&prompt);
    // Stays kFailed only if neither branch below sets a code.
    int code = JournalCliStruct::kFailed;
    {
        CRegisterCliSession session;
        bool badUsage = false;
        if (session.Open(args, badUsage)) {
            JournalCliStruct c{args, JournalContext::Current(), out,
                               [&prompt] { return prompt.ShowedError(); }};
            code = dispatch(command, c);
        } else {
            // A failed login with no error shown counts as refused (3); with an error shown it
            // counts as failed (1).
            code = badUsage ? JournalCliStruct::kUsage
                            : (prompt.ShowedError() ? JournalCliStruct::kFailed : JournalCliStruct::kRefused);
        }
    }
    SetPrompt(&console);
    // Usage is printed after the console prompt is back, whichever step returned kUsage.
    return code == JournalCliStruct::kUsage ? usage() : code;
}

int RunJournalCommand(const QStringList& args) {
    QTextStream out(stdout);
    const int code = RunJournalCommandWith(args, out);
    out.flush();
    return code;
}
