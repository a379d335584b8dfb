/*
 * Declares the new-folder dialog. NewID holds the flow's last answer, and is 0 until OK is first
 * pressed.
 */
#pragma once

#include <QDialog>

class CNoteCatalogFlow;
class QLineEdit;

// "新建票夹": a new folder below the folder shown.
class CDlgNewNoteSet : public QDialog {
    Q_OBJECT
public:
    CDlgNewNoteSet(CNoteCatalogFlow& flow, int parentId, QWidget* parent = nullptr);
    void accept() override;
    int NewID() const { return m_newId; }
    QLineEdit* NameEdit() const { return m_name; }

private:
    CNoteCatalogFlow& m_flow;
    int m_parentId;
    int m_newId = 0;
    QLineEdit* m_name;
};
