#pragma once

#include <QDialog>

class CNoteCatalogFlow;
class QLineEdit;

// Renames a folder (LEVELID above 0) or a note (NOTEID given); stays open on a refused name.
class CDlgNoteRename : public QDialog {
    Q_OBJECT
public:
    CDlgNoteRename(CNoteCatalogFlow& flow, int levelId, const QString& noteId, const QString& name,
                   QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* NameEdit() const { return m_name; }

private:
    CNoteCatalogFlow& m_flow;
    int m_levelId;
    QString m_noteId;
    QLineEdit* m_name;
};
