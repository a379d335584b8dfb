/*
 * Offers the note types in a combo box with the current type preselected. The dialog saves
 * nothing; the caller reads ChosenType after it closes.
 */
#include "note/ui/DlgNoteTypeSet.h"

#include "note/ui/NoteUi.h"

#include <QDialogButtonBox>
#include <QFormLayout>

CDlgNoteTypeSet::CDlgNoteTypeSet(CAdoConnection& connection, int currentType, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("设置票据类型");
    m_type = new QComboBox;
    NoteUi::FillTypes(m_type, connection);
    NoteUi::SelectData(m_type, currentType);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* form = new QFormLayout(this);
    form->addRow("票据类型:", m_type);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CDlgNoteTypeSet::ChosenType() const {
    // The value is the combo's current data, as FillTypes stored it.
    return NoteUi::CurrentData(m_type);
}
