#pragma once

#include "platform/Prompt.h"

#include <QList>
#include <QQueue>

// Records every message and answers from a script, in order. Without a scripted answer a question gets
// Cancel (or No for Yes/No), file and folder choices get empty text.
class CScriptedPrompt : public IPrompt {
public:
    struct Entry {
        enum Kind { Message, Question, OpenFile, SaveFile, Folder, Text } kind;
        QString text;
        QString caption;
        PromptIcon icon = PromptIcon::None;
    };

    void Message(const QString& text, const QString& caption, PromptIcon icon) override;
    PromptAnswer Question(const QString& text, PromptButtons buttons, const QString& caption,
                          PromptIcon icon) override;
    QString ChooseOpenFile(const QString& title, const QString& filter, const QString& start) override;
    // The next queued text, its lines taken as the chosen files.
    QStringList ChooseOpenFiles(const QString& title, const QString& filter, const QString& start) override;
    QString ChooseSaveFile(const QString& title, const QString& filter, const QString& start) override;
    QString ChooseFolder(const QString& title, const QString& start) override;
    bool AskText(const QString& title, const QString& label, QString& value, bool secret) override;

    void QueueAnswer(PromptAnswer answer) { m_answers.enqueue(answer); }
    void QueueText(const QString& text) { m_texts.enqueue(text); }

    const QList<Entry>& Entries() const { return m_entries; }
    QStringList Messages() const; // texts of every entry, in order
    bool Saw(const QString& text) const;
    void Clear();

private:
    QList<Entry> m_entries;
    QQueue<PromptAnswer> m_answers;
    QQueue<QString> m_texts;
};
