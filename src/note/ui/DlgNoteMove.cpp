/*
 * Collects the left and up distances as free text, both preset to zero centimetres, and passes the
 * two strings unparsed to the design document. The dialog closes only when the document reports
 * that the move was applied.
 */
#include "note/ui/DlgNoteMove.h"

#include "note/NoteDesignDoc.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

CDlgNoteMove::CDlgNoteMove(CNoteDesignDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc) {
    setWindowTitle(QStringLiteral("移动模板"));
    m_left = new QLineEdit(QStringLiteral("0厘米"));
    m_up = new QLineEdit(QStringLiteral("0厘米"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("向左移动:"), m_left);
    form->addRow(QStringLiteral("向上移动:"), m_up);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void CDlgNoteMove::accept() {
    // Parsing and range checks belong to the document; a false result keeps the dialog open.
    if (m_doc.ApplyNoteMove(m_left->text(), m_up->text()))
        QDialog::accept();
}
