/*
 * Asks for a folder name and creates that folder under the given parent through the catalog flow,
 * which the dialog holds by reference.
 */
#include "note/ui/DlgNewNoteSet.h"

#include "note/NoteCatalogFlow.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

CDlgNewNoteSet::CDlgNewNoteSet(CNoteCatalogFlow& flow, int parentId, QWidget* parent)
    : QDialog(parent), m_flow(flow), m_parentId(parentId) {
    setWindowTitle("新建票夹");
    m_name = new QLineEdit;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* form = new QFormLayout(this);
    form->addRow("票夹名称:", m_name);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CDlgNewNoteSet::accept() {
    // An id of zero or below counts as a refusal. The dialog then stays open with focus on the
    // name, so the user can try again.
    m_newId = m_flow.NewFolder(m_parentId, m_name->text());
    if (m_newId > 0)
        QDialog::accept();
    else
        m_name->setFocus();
}
