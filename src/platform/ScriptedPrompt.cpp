/*
 * Every call appends an Entry before it answers, so a test can read the log in call order. Answers
 * come from two first-in-first-out queues: one of PromptAnswer values for questions, and one of
 * text shared by the file, folder and text requests, consumed in the order those calls happen.
 */
#include "platform/ScriptedPrompt.h"

void CScriptedPrompt::Message(const QString& text, const QString& caption, PromptIcon icon) {
    m_entries.append({Entry::Message, text, caption, icon});
}

PromptAnswer CScriptedPrompt::Question(const QString& text, PromptButtons buttons, const QString& caption,
                                       PromptIcon icon) {
    m_entries.append({Entry::Question, text, caption, icon});
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    // With nothing queued, a Yes/No question gets No and every other button set gets Cancel, even
    // a dialog with only an OK button.
    return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
}

QString CScriptedPrompt::ChooseOpenFile(const QString& title, const QString&, const QString&) {
    m_entries.append({Entry::OpenFile, title, {}, PromptIcon::None});
    return m_texts.isEmpty() ? QString() : m_texts.dequeue();
}

QStringList CScriptedPrompt::ChooseOpenFiles(const QString& title, const QString&, const QString&) {
    m_entries.append({Entry::OpenFile, title, {}, PromptIcon::None});
    // One queued text supplies all the files, one per line, with empty lines dropped: "a\n\nb"
    // gives {"a", "b"}.
    return m_texts.isEmpty() ? QStringList() : m_texts.dequeue().split('\n', Qt::SkipEmptyParts);
}

QString CScriptedPrompt::ChooseSaveFile(const QString& title, const QString&, const QString&) {
    m_entries.append({Entry::SaveFile, title, {}, PromptIcon::None});
    return m_texts.isEmpty() ? QString() : m_texts.dequeue();
}

QString CScriptedPrompt::ChooseFolder(const QString& title, const QString&) {
    m_entries.append({Entry::Folder, title, {}, PromptIcon::None});
    return m_texts.isEmpty() ? QString() : m_texts.dequeue();
}

bool CScriptedPrompt::AskText(const QString& title, const QString&, QString& value, bool) {
    m_entries.append({Entry::Text, title, {}, PromptIcon::None});
    // AskText fails only when the queue is empty; a queued empty text still counts as an answer.
    if (m_texts.isEmpty())
        return false;
    value = m_texts.dequeue();
    return true;
}

QStringList CScriptedPrompt::Messages() const {
    QStringList out;
    // The list holds the text of every kind of entry, so it includes question texts and the titles
    // of file, folder and text requests as well as messages.
    for (const Entry& e : m_entries)
        out << e.text;
    return out;
}

bool CScriptedPrompt::Saw(const QString& text) const {
    return Messages().contains(text);
}

void CScriptedPrompt::Clear() {
    // Only the log is cleared; answers and texts still queued stay for later calls.
    m_entries.clear();
}
