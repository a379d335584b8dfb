#pragma once

#include "platform/Prompt.h"

// The command-line tool's prompt: messages go to standard error; nobody is there to answer, so questions
// get their safe default (Cancel / No) and choices come back empty.
class CConsolePrompt : public IPrompt {
public:
    void Message(const QString& text, const QString& caption, PromptIcon icon) override;
    PromptAnswer Question(const QString& text, PromptButtons buttons, const QString& caption,
                          PromptIcon icon) override;
    QString ChooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseFolder(const QString&, const QString&) override { return {}; }
    bool AskText(const QString&, const QString&, QString&, bool) override { return false; }
};
