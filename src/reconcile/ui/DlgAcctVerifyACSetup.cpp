/*
 * Edits a LedgerAutoRuleStruct: the constructor shows the given rule after normalising it, and
 * Rule reads the widgets back into a new rule, normalised again, so the caller gets a consistent
 * rule whichever options were ticked.
 */
#include "reconcile/ui/DlgAcctVerifyACSetup.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

CDlgAcctVerify_ACSetup::CDlgAcctVerify_ACSetup(const LedgerAutoRuleStruct& rule, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("自动对账条件"));
    auto* layout = new QVBoxLayout(this);
    m_voucher = new QCheckBox(QStringLiteral("凭证号必须一致"));
    m_number = new QCheckBox(QStringLiteral("结算号必须一致"));
    m_mode = new QCheckBox(QStringLiteral("结算方式必须一致"));
    m_window = new QCheckBox(QStringLiteral("时间不能超过"));
    m_days = new QSpinBox;
    // The day window runs from 0 to 3650; 0 accepts only the same day.
    m_days->setRange(0, 3650);
    m_byDate = new QRadioButton(QStringLiteral("按凭证日期"));
    m_bySettle = new QRadioButton(QStringLiteral("按凭证结算日期"));
    m_confirm = new QCheckBox(QStringLiteral("对账时需要逐条确认"));
    layout->addWidget(m_voucher);
    layout->addWidget(m_number);
    layout->addWidget(m_mode);
    auto* window = new QHBoxLayout;
    window->addWidget(m_window);
    window->addWidget(m_days);
    window->addWidget(new QLabel(QStringLiteral("天")));
    window->addStretch();
    layout->addLayout(window);
    auto* measure = new QHBoxLayout;
    measure->addSpacing(24);
    measure->addWidget(m_byDate);
    measure->addWidget(m_bySettle);
    measure->addStretch();
    layout->addLayout(measure);
    layout->addWidget(m_confirm);
    // The buttons get Chinese captions in place of the platform's defaults.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    LedgerAutoRuleStruct r = rule;
    r.Normalise();
    m_voucher->setChecked(r.voucherAgree);
    m_number->setChecked(r.numberAgree);
    m_mode->setChecked(r.modeAgree);
    m_window->setChecked(r.dateWindow);
    m_days->setValue(r.days);
    (r.bySettleDate ? m_bySettle : m_byDate)->setChecked(true);
    m_confirm->setChecked(r.confirmEach);
    // The days and measure buttons start enabled only when the window is on, then follow its check
    // box.
    for (QWidget* w : {static_cast<QWidget*>(m_days), static_cast<QWidget*>(m_byDate),
                       static_cast<QWidget*>(m_bySettle)}) {
        w->setEnabled(r.dateWindow);
        connect(m_window, &QCheckBox::toggled, w, &QWidget::setEnabled);
    }
}

LedgerAutoRuleStruct CDlgAcctVerify_ACSetup::Rule() const {
    LedgerAutoRuleStruct r;
    r.voucherAgree = m_voucher->isChecked();
    r.numberAgree = m_number->isChecked();
    r.modeAgree = m_mode->isChecked();
    r.dateWindow = m_window->isChecked();
    r.days = m_days->value();
    // The measure comes from the settlement-date button alone; the day count and measure are kept
    // even when the window is off.
    r.bySettleDate = m_bySettle->isChecked();
    r.confirmEach = m_confirm->isChecked();
    r.Normalise();
    return r;
}
