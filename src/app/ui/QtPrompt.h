/*
 * Implements IPrompt with modal Qt dialogs shown over the active window; each call blocks until
 * the user answers and then returns the choice.
 */
#pragma once

#include "platform/Prompt.h"

// The prompt of the workstation: modal message boxes and file dialogs.
class CQtPrompt : public IPrompt {
public:
    void Message(const QString& text, const QString& caption, PromptIcon icon) override;
    PromptAnswer Question(const QString& text, PromptButtons buttons, const QString& caption,
                          PromptIcon icon) override;
    QString ChooseOpenFile(const QString& title, const QString& filter, const QString& start) override;
    QStringList ChooseOpenFiles(const QString& title, const QString& filter, const QString& start) override;
    QString ChooseSaveFile(const QString& title, const QString& filter, const QString& start) override;
    QString ChooseFolder(const QString& title, const QString& start) override;
    // Returns false when cancelled and leaves VALUE as it was; otherwise VALUE takes the typed
    // text.
    bool AskText(const QString& title, const QString& label, QString& value, bool secret) override;
};
