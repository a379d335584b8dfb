/*
 * Declares the write-off dialog. It keeps a copy of the entry, so WriteOff can compare edited
 * names with the stored ones and carry the entry id; accept passes the result to the write-off
 * flow.
 */
#pragma once

#include "register/NoteWriteOffFlow.h"

#include <QDialog>

class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;

// "报销": the entry's values as used, to be corrected and written off.
class CDlgNoteManageWriteOff : public QDialog {
    Q_OBJECT
public:
    CDlgNoteManageWriteOff(RegisterContext context, const ManageNoteInfoStruct& entry,
                           QWidget* parent = nullptr);
    NoteWriteOffStruct WriteOff() const;
    QDoubleSpinBox* MoneyBox() const { return m_money; }
    void accept() override;

private:
    RegisterContext m_ctx;
    ManageNoteInfoStruct m_entry;
    QLineEdit *m_user, *m_payee, *m_payeeAcct, *m_payer, *m_payerAcct, *m_purpose, *m_remark;
    QDoubleSpinBox* m_money;
    QDateEdit* m_remitDate;
    QDateEdit* m_date;
};
