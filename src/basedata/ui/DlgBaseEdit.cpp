/*
 * Implements the shared editor frame. The constructor puts a body layout above a save/close button
 * box. WatchEdits ties each editing child's change signal to the modified flag. OnSave and reject
 * both go through the subclass's Save() before accepting. The flag gates both paths, so a subclass
 * has to call WatchEdits after creating its widgets, or no edit ever counts.
 */
#include "basedata/ui/DlgBaseEdit.h"

#include "platform/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

CDlgBaseEdit::CDlgBaseEdit(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    // Subclasses add their fields to this inner layout through Body(), so the fields always sit
    // above the buttons.
    m_body = new QVBoxLayout;
    layout->addLayout(m_body);
    m_buttons = new QDialogButtonBox(this);
    QPushButton* save = m_buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("save"));
    QPushButton* close = m_buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    // Save is wired to OnSave rather than to the box's accepted signal, so the dialog closes only
    // after Save() succeeds.
    connect(save, &QPushButton::clicked, this, &CDlgBaseEdit::OnSave);
    // Close goes through the overridden reject, which Qt also calls for Escape and the window's
    // close button, so unsaved changes are questioned on every way out.
    connect(close, &QPushButton::clicked, this, &CDlgBaseEdit::reject);
    layout->addWidget(m_buttons);
}

// Only children that exist at call time are found. Line edits report only user typing, but combo
// boxes, check boxes and spin boxes also fire when set from code, so calling this after loading
// values keeps a freshly loaded editor unmodified.
void CDlgBaseEdit::WatchEdits() {
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textEdited, this, &CDlgBaseEdit::SetModified);
    for (QComboBox* c : findChildren<QComboBox*>())
        connect(c, &QComboBox::currentTextChanged, this, &CDlgBaseEdit::SetModified);
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, this, &CDlgBaseEdit::SetModified);
    for (QDoubleSpinBox* s : findChildren<QDoubleSpinBox*>())
        connect(s, &QDoubleSpinBox::valueChanged, this, &CDlgBaseEdit::SetModified);
    for (QSpinBox* s : findChildren<QSpinBox*>())
        connect(s, &QSpinBox::valueChanged, this, &CDlgBaseEdit::SetModified);
    for (QTableWidget* t : findChildren<QTableWidget*>())
        connect(t, &QTableWidget::itemChanged, this, &CDlgBaseEdit::SetModified);
}

void CDlgBaseEdit::OnSave() {
    // When nothing changed, the user is told and the dialog stays open instead of accepting.
    if (!m_modified) {
        Prompt().Message(QStringLiteral("没有可保存的信息。"));
        return;
    }
    if (!Save())
        return;
    // Cleared so that IsModified() reports false once the record is stored.
    m_modified = false;
    accept();
}

void CDlgBaseEdit::reject() {
    if (m_modified) {
        const PromptAnswer answer =
            Prompt().Question(QStringLiteral("您需要保存对项目的改动吗?"), PromptButtons::YesNoCancel);
        // Cancel keeps the dialog open. No falls through and closes without saving. Yes saves and
        // closes as accepted, and stays open if Save() fails.
        if (answer == PromptAnswer::Cancel)
            return;
        if (answer == PromptAnswer::Yes) {
            if (!Save())
                return;
            m_modified = false;
            accept();
            return;
        }
    }
    QDialog::reject();
}
