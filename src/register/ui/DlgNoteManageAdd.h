#pragma once

#include "register/NotePurchaseFlow.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// "票据购买登记": a register account, a prefix, a start number and a count; the end number is shown as
// they change. OK stores the range through the purchase flow.
class CDlgNoteManageAdd : public QDialog {
    Q_OBJECT
public:
    CDlgNoteManageAdd(RegisterContext context, int acctId = 0, QWidget* parent = nullptr);
    NotePurchaseStruct Purchase() const;
    QLabel* EndNumberLabel() const { return m_end; }
    QLineEdit* PrefixEdit() const { return m_prefix; }
    QLineEdit* StartEdit() const { return m_start; }
    QSpinBox* CountBox() const { return m_count; }
    QComboBox* AcctBox() const { return m_acct; }
    void accept() override;

private:
    void UpdateEnd();
    void PresetPasswords();
    RegisterContext m_ctx;
    QComboBox* m_acct;
    QLineEdit* m_prefix;
    QLineEdit* m_start;
    QSpinBox* m_count;
    QLabel* m_end;
    QMap<QString, QString> m_passwords;
};
