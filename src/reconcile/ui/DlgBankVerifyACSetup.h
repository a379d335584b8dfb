#pragma once

#include "reconcile/BankAutoRule.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

// "自动对账条件": the conditions of an automatic reconciliation, shown with the ones last used.
class CDlgBankVerify_ACSetup : public QDialog {
    Q_OBJECT
public:
    explicit CDlgBankVerify_ACSetup(const BankAutoRuleStruct& rule, QWidget* parent = nullptr);
    // The conditions as set (a window below one day taken as seven).
    BankAutoRuleStruct Rule() const;

    QCheckBox* ConfirmEach() const { return m_confirm; }
    QCheckBox* NumberAgree() const { return m_number; }
    QCheckBox* ModeAgree() const { return m_mode; }
    QCheckBox* UnitAgree() const { return m_unit; }
    QCheckBox* DateWindow() const { return m_window; }
    QSpinBox* Days() const { return m_days; }

private:
    QCheckBox* m_confirm;
    QCheckBox* m_number;
    QCheckBox* m_mode;
    QCheckBox* m_unit;
    QCheckBox* m_window;
    QSpinBox* m_days;
};
