/*
 * Edits a BankAutoRuleStruct through five checkboxes and a day count. The constructor builds the
 * widgets first and then loads a normalised copy of the rule. Rule() builds a fresh rule from the
 * widgets and normalises it again. As a result, both what is shown and what is returned have
 * passed through Normalise.
 */
#include "reconcile/ui/DlgBankVerifyACSetup.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

CDlgBankVerify_ACSetup::CDlgBankVerify_ACSetup(const BankAutoRuleStruct& rule, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("自动对账条件"));
    auto* layout = new QVBoxLayout(this);
    m_number = new QCheckBox(QStringLiteral("结算号必须一致"));
    m_mode = new QCheckBox(QStringLiteral("结算方式必须一致"));
    m_unit = new QCheckBox(QStringLiteral("往来单位必须一致"));
    m_window = new QCheckBox(QStringLiteral("时间不能超过"));
    m_days = new QSpinBox;
    // QSpinBox clamps to this range, so a stored value above 3650 shows and reads back as 3650.
    m_days->setRange(0, 3650);
    m_confirm = new QCheckBox(QStringLiteral("对账时需要逐条确认"));
    layout->addWidget(m_number);
    layout->addWidget(m_mode);
    layout->addWidget(m_unit);
    auto* window = new QHBoxLayout;
    window->addWidget(m_window);
    window->addWidget(m_days);
    window->addWidget(new QLabel(QStringLiteral("天")));
    window->addStretch();
    layout->addLayout(window);
    layout->addWidget(m_confirm);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    BankAutoRuleStruct r = rule;
    r.Normalise();
    m_number->setChecked(r.numberAgree);
    m_mode->setChecked(r.modeAgree);
    m_unit->setChecked(r.unitAgree);
    m_window->setChecked(r.dateWindow);
    m_days->setValue(r.days);
    m_confirm->setChecked(r.confirmEach);
    // The day box starts enabled only when the window applies and then follows the checkbox. Its
    // value is still read back when the window is off.
    m_days->setEnabled(r.dateWindow);
    connect(m_window, &QCheckBox::toggled, m_days, &QSpinBox::setEnabled);
}

BankAutoRuleStruct CDlgBankVerify_ACSetup::Rule() const {
    // The rule starts from a default-constructed value, so any field the dialog does not show
    // takes its default rather than the incoming rule's value.
    BankAutoRuleStruct r;
    r.numberAgree = m_number->isChecked();
    r.modeAgree = m_mode->isChecked();
    r.unitAgree = m_unit->isChecked();
    r.dateWindow = m_window->isChecked();
    r.days = m_days->value();
    r.confirmEach = m_confirm->isChecked();
    r.Normalise();
    return r;
}
