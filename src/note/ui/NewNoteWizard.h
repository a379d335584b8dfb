#pragma once

#include <QWizard>

class CNoteInfo;
class CNoteNewDlg;
class CNewNoteAddCom;

// "新建票据向导": creates a note in a folder of the catalogue.
class CNewNoteWizard : public QWizard {
    Q_OBJECT
public:
    CNewNoteWizard(CNoteInfo& notes, int levelId, QWidget* parent = nullptr);
    void accept() override;
    // The NoteID created, empty until the wizard finished.
    const QString& NoteID() const { return m_noteId; }
    CNoteNewDlg* FirstPage() const { return m_first; }
    CNewNoteAddCom* CommonPage() const { return m_common; }

private:
    CNoteInfo& m_notes;
    int m_levelId;
    CNoteNewDlg* m_first;
    CNewNoteAddCom* m_common;
    QString m_noteId;
};
