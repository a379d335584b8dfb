#pragma once

#include "reconcile/LedgerAutoRule.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;
class QSpinBox;

// "自动对账条件" of the ledger reconciliation, shown with the conditions last used.
class CDlgAcctVerify_ACSetup : public QDialog {
    Q_OBJECT
public:
    explicit CDlgAcctVerify_ACSetup(const LedgerAutoRuleStruct& rule, QWidget* parent = nullptr);
    // The conditions as set (a window below one day taken as seven).
    LedgerAutoRuleStruct Rule() const;

    QCheckBox* VoucherAgree() const { return m_voucher; }
    QCheckBox* NumberAgree() const { return m_number; }
    QCheckBox* ModeAgree() const { return m_mode; }
    QCheckBox* DateWindow() const { return m_window; }
    QSpinBox* Days() const { return m_days; }
    QRadioButton* BySettleDate() const { return m_bySettle; }
    QCheckBox* ConfirmEach() const { return m_confirm; }

private:
    QCheckBox* m_voucher;
    QCheckBox* m_number;
    QCheckBox* m_mode;
    QCheckBox* m_window;
    QSpinBox* m_days;
    QRadioButton* m_byDate;
    QRadioButton* m_bySettle;
    QCheckBox* m_confirm;
};
