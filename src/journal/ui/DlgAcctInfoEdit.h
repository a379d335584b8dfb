#pragma once

#include "journal/AcctInfoStruct.h"
#include "journal/JournalContext.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

// "账户编辑": one cash or bank account with its opening figures, bank, ledger subject, counter-party type
// and custom columns. OK runs the checks of CAcctFlow::Save and closes only when the account was stored.
class CDlgAcctInfoEdit : public QDialog {
    Q_OBJECT
public:
    CDlgAcctInfoEdit(const JournalContext& context, const AcctInfoStruct& acct, QWidget* parent = nullptr);
    AcctInfoStruct Acct() const;
    QLineEdit* NameEdit() const { return m_name; }
    void accept() override;

private:
    QWidget* BuildGeneral();
    QWidget* BuildOpening();
    QWidget* BuildBank();
    QWidget* BuildCustom();
    void UpdateForeign();

    JournalContext m_ctx;
    AcctInfoStruct m_acct;
    QLineEdit *m_name, *m_subject, *m_unitName, *m_bankName, *m_fullBankName, *m_bankAcct, *m_province,
        *m_city, *m_subjectClass, *m_subjectField, *m_projectClass;
    QComboBox *m_type, *m_currency, *m_unitType;
    QDateEdit* m_start;
    QDoubleSpinBox* m_opening[8];
    QGroupBox* m_foreign;
    QCheckBox* m_customOn[3];
    QSpinBox* m_customClass[3];
    QSpinBox* m_customField[3];
};
