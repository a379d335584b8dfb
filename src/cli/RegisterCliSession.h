#pragma once

#include "app/Startup.h"
#include "platform/Prompt.h"

#include <QStringList>
#include <memory>

// The console prompt of one register command: messages to standard error as the user would see them,
// questions answered from "--answers y,n,c,o" in order, or all Yes with "--yes", else the safe answer. It
// remembers whether an error was shown, so that a failed command is told from a refused one.
class CRegisterCliPrompt : public IPrompt {
public:
    CRegisterCliPrompt(IPrompt& inner, const QStringList& answers, bool yes);
    void Message(const QString& text, const QString& caption, PromptIcon icon) override;
    PromptAnswer Question(const QString& text, PromptButtons buttons, const QString& caption,
                          PromptIcon icon) override;
    QString ChooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseFolder(const QString&, const QString&) override { return {}; }
    bool AskText(const QString&, const QString&, QString&, bool) override { return false; }
    bool ShowedError() const { return m_error; }

private:
    IPrompt& m_inner;
    QStringList m_answers;
    bool m_yes;
    bool m_error = false;
};

// Opens the account set of "--account ID" on the application's account connection and acts as the user of
// "--user NAME --password-stdin" (the administrator without them).
class CRegisterCliSession {
public:
    CRegisterCliSession() = default;
    ~CRegisterCliSession();
    // Takes --account, --user and --password-stdin out of ARGS; false (with the message) when the account
    // set cannot be opened or the user not logged in. USAGE is set when --account is missing.
    bool Open(QStringList& args, bool& usage);

private:
    std::unique_ptr<CStartup> m_startup;
};
