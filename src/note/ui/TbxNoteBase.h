#pragma once

#include <QComboBox>

class CNoteInfo;

// Note picker: "(无)", the folders and notes of the catalogue, "(查找)" (a name search) and "(添加)".
class CTbxNoteBase : public QComboBox {
    Q_OBJECT
public:
    explicit CTbxNoteBase(CNoteInfo& notes, QWidget* parent = nullptr);
    // Lists every folder and note; with TEXT, only those whose name contains it.
    void Reload(const QString& text = QString());
    QString CurrentNote() const;

signals:
    void FolderChosen(int levelId);
    void NoteChosen(const QString& noteId);
    void AddRequested();

private:
    void Chosen(int index);
    CNoteInfo& m_notes;
};
