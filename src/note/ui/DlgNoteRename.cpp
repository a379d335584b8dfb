/*
 * Renames either a folder or a note through the catalog flow, choosing by whether a note id was
 * passed. An empty note id means a folder: the label asks for the folder name and OK calls
 * RenameFolder with the level id. Otherwise the label asks for the note name and RenameNote gets
 * the note id.
 */
#include "note/ui/DlgNoteRename.h"

#include "note/NoteCatalogFlow.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

CDlgNoteRename::CDlgNoteRename(CNoteCatalogFlow& flow, int levelId, const QString& noteId,
                               const QString& name, QWidget* parent)
    : QDialog(parent), m_flow(flow), m_levelId(levelId), m_noteId(noteId) {
    setWindowTitle("重命名");
    m_name = new QLineEdit(name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* form = new QFormLayout(this);
    form->addRow(noteId.isEmpty() ? "票夹名称:" : "票据名称:", m_name);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CDlgNoteRename::accept() {
    const bool done = m_noteId.isEmpty() ? m_flow.RenameFolder(m_levelId, m_name->text())
                                         : m_flow.RenameNote(m_noteId, m_name->text());
    // On refusal the name field gets the focus back for another try.
    if (done)
        QDialog::accept();
    else
        m_name->setFocus();
}
