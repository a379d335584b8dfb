/*
 * Supplies the console prompt and the account and user login for each register command.
 * CRegisterCliPrompt passes every message and question text to the inner prompt and answers
 * questions itself, recording whether an error icon was ever shown. CRegisterCliSession::Open
 * reads the server configuration, connects the system database, opens the chosen account set and
 * can check a user's password; its destructor closes what Open started.
 */
#include "cli/RegisterCliSession.h"

#include "account/AccountInfo.h"
#include "account/UserInfo.h"
#include "app/AppState.h"
#include "app/ServerConfig.h"
#include "app/ServerSetupAsker.h"
#include "cli/CliAccount.h"
#include "cli/CliArgs.h"
#include "cli/CliStdin.h"
#include "db/AdoConnection.h"

#include <QTextStream>
#include <cstdio>

namespace {
// Refuses any server setup question, so a missing or broken configuration ends Open instead of
// waiting for input.
class CRefusingAsker : public IServerSetupAsker {
public:
    bool AskServerSetup(ServerConfigStruct&) override { return false; }
};
} // namespace

CRegisterCliPrompt::CRegisterCliPrompt(IPrompt& inner, const QStringList& answers, bool yes)
    : m_inner(inner), m_answers(answers), m_yes(yes) {}

void CRegisterCliPrompt::Message(const QString& text, const QString& caption, PromptIcon icon) {
    // Sticky: once an error icon is shown, the flag stays set for the rest of the command.
    m_error |= icon == PromptIcon::Error;
    m_inner.Message(text, caption, icon);
}

PromptAnswer CRegisterCliPrompt::Question(const QString& text, PromptButtons buttons, const QString& caption,
                                          PromptIcon icon) {
    m_inner.Message(text, caption, icon);
    const bool yesNo = buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel;
    // The fallback answer is No for YesNo, Cancel for YesNoCancel, Ok for an Ok-only question and
    // Cancel otherwise.
    const PromptAnswer safe =
        yesNo ? (buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel)
              : (buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel);
    // --yes wins over --answers, and no answer is consumed then.
    if (m_yes)
        return yesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    if (m_answers.isEmpty())
        return safe;
    // Each question consumes one answer in order; with --answers n,y the first YesNo question gets
    // No and the second gets Yes.
    const QString a = m_answers.takeFirst().trimmed().toLower();
    if (a == "y")
        return yesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    if (a == "n")
        return yesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    if (a == "o")
        return buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    return safe;
}

CRegisterCliSession::~CRegisterCliSession() {
    // M_startup is set only once Open has passed the configuration check, so a session that failed
    // earlier closes nothing.
    if (m_startup) {
        AccountConnection().Close();
        m_startup->Exit();
    }
}

bool CRegisterCliSession::Open(QStringList& args, bool& usage) {
    usage = false;
    QString account, user;
    if (!CliArgs::TakeOption(args, "--account", account)) {
        usage = true;
        return false;
    }
    const bool named = CliArgs::TakeOption(args, "--user", user);
    // All three options are removed from ARGS before anything can fail.
    const bool stdinPassword = CliArgs::TakeFlag(args, "--password-stdin");
    if (!ServerConfigStruct::FileExists()) {
        Prompt().Message("no server configuration; run 'pavlin-cli init' first");
        return false;
    }
    m_startup = std::make_unique<CStartup>();
    CRefusingAsker asker;
    if (m_startup->ReadServerConfiguration(asker) != StartupResult::Ok || !m_startup->LoadServerPaths() ||
        !m_startup->ConnectSystemDatabase())
        return false;
    bool ok = false;
    const int id = account.toInt(&ok);
    AccountStruct set;
    // A non-numeric or non-positive ID, or one for which GetAccount reports nonzero, is refused.
    if (!ok || id <= 0 || CAccountInfo().GetAccount(id, set) != 0) {
        Prompt().Message("no account set " + account);
        return false;
    }
    QString error;
    if (!OpenAccountForCommand(id, AccountConnection(), error)) {
        Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    CAppState::Instance().currentAccountID = id;
    CAppState::Instance().currentUserID = 0;
    if (!named)
        return true;
    QString password;
    // Without --password-stdin the password checked is empty.
    if (stdinPassword)
        password = CliStdin::NextLine();
    CUserInfo users;
    const int userId = users.FindUser(user);
    // An unknown name and a wrong password give the same message.
    if (userId <= 0 || users.CheckPassword(userId, password) != 0) {
        Prompt().Message("用户名或密码错误！");
        return false;
    }
    CAppState::Instance().currentUserID = userId;
    return true;
}
