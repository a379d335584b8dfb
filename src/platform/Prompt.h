#pragma once

#include <QString>
#include <QStringList>

// Every message and question a user sees goes through here, so that flows stay free of widgets and every
// branch can be driven from a test script.
enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

class IPrompt {
public:
    virtual ~IPrompt() = default;
    // A message with one OK button.
    virtual void Message(const QString& text, const QString& caption = DefaultCaption(),
                         PromptIcon icon = PromptIcon::Information) = 0;
    virtual PromptAnswer Question(const QString& text, PromptButtons buttons,
                                  const QString& caption = DefaultCaption(),
                                  PromptIcon icon = PromptIcon::Question) = 0;
    // Empty text: the user cancelled.
    virtual QString ChooseOpenFile(const QString& title, const QString& filter,
                                   const QString& start = {}) = 0;
    virtual QString ChooseSaveFile(const QString& title, const QString& filter,
                                   const QString& start = {}) = 0;
    virtual QString ChooseFolder(const QString& title, const QString& start = {}) = 0;
    // Several files at once; empty: the user cancelled. A prompt that cannot offer more than one file at a
    // time asks for one.
    virtual QStringList ChooseOpenFiles(const QString& title, const QString& filter,
                                        const QString& start = {}) {
        const QString file = ChooseOpenFile(title, filter, start);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
    // A line of text (for instance a password); false when cancelled.
    virtual bool AskText(const QString& title, const QString& label, QString& value, bool secret = false) = 0;

    static QString DefaultCaption() { return QStringLiteral("提示"); }
};

// The prompt the program runs with; the Qt prompt in the workstation, a scripted one in tests,
// a console one in the command-line tool.
IPrompt& Prompt();
void SetPrompt(IPrompt* prompt);
