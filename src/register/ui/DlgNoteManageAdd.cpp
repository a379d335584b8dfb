/*
 * Collects a purchase of blank notes. Purchase packs the account, prefix, start number, count and
 * preset passwords into one struct, which both the password preset and OK pass to the purchase
 * flow. The end-number label is worked out again from prefix, start and count on each change, and
 * the passwords stay in the dialog until OK.
 */
#include "register/ui/DlgNoteManageAdd.h"

#include "register/NoteAcctFlow.h"
#include "register/NoteNumberRange.h"
#include "register/ui/DlgNoteManagePayPW.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

CDlgNoteManageAdd::CDlgNoteManageAdd(RegisterContext context, int acctId, QWidget* parent)
    : QDialog(parent), m_ctx(std::move(context)) {
    setWindowTitle("票据购买登记");
    m_acct = new QComboBox;
    m_acct->addItem(QString(), 0);
    for (const ManageAcctInfoStruct& a : CNoteAcctFlow(m_ctx).Visible())
        m_acct->addItem(a.manageAcctName, a.id);
    // The blank first entry carries 0 and is chosen when ACCTID is not among the visible accounts.
    m_acct->setCurrentIndex(std::max(0, m_acct->findData(acctId)));
    m_prefix = new QLineEdit;
    m_start = new QLineEdit;
    // Only 1 to 18 digits are accepted as the start number.
    m_start->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{1,18}"), m_start));
    m_count = new QSpinBox;
    m_count->setRange(1, 1000000);
    m_end = new QLabel;
    m_end->setMinimumWidth(160);
    auto* preset = new QPushButton("预置支付密码...");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* form = new QFormLayout(this);
    form->addRow("票据账户:", m_acct);
    form->addRow("编号前缀:", m_prefix);
    form->addRow("起始号码:", m_start);
    form->addRow("张数:", m_count);
    form->addRow("截止号码:", m_end);
    form->addRow(preset);
    form->addRow(buttons);
    connect(m_prefix, &QLineEdit::textChanged, this, &CDlgNoteManageAdd::UpdateEnd);
    connect(m_start, &QLineEdit::textChanged, this, &CDlgNoteManageAdd::UpdateEnd);
    connect(m_count, &QSpinBox::valueChanged, this, &CDlgNoteManageAdd::UpdateEnd);
    connect(preset, &QPushButton::clicked, this, &CDlgNoteManageAdd::PresetPasswords);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

NotePurchaseStruct CDlgNoteManageAdd::Purchase() const {
    return {m_acct->currentData().toInt(), m_prefix->text(), m_start->text(), m_count->value(), m_passwords};
}

void CDlgNoteManageAdd::UpdateEnd() {
    m_end->setText(CNoteNumberRange::EndNumber(m_prefix->text(), m_start->text(), m_count->value()));
}

void CDlgNoteManageAdd::PresetPasswords() {
    QStringList numbers;
    // The range must pass this check first; otherwise no password dialog opens.
    if (!CNotePurchaseFlow::RangeForPasswords(Purchase(), numbers))
        return;
    CDlgNoteManagePayPW dlg(numbers, m_passwords, this);
    // The passwords are replaced only when that dialog is accepted, so Cancel keeps the earlier
    // ones.
    if (dlg.exec() == QDialog::Accepted)
        m_passwords = dlg.Passwords();
}

void CDlgNoteManageAdd::accept() {
    // The dialog closes only when the purchase was stored.
    if (CNotePurchaseFlow(m_ctx).Purchase(Purchase()))
        QDialog::accept();
}
