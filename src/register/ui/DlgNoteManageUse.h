/*
 * Declares the note-use dialog. The constructor builds its widgets from the offered entries and
 * the account, Use reads them back without side effects, and accept passes that result to the use
 * flow.
 */
#pragma once

#include "register/NoteManageStruct.h"
#include "register/NoteUseFlow.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;

// "票据领用" (or "预开支票" in pre-issue mode): the blank numbers on offer and what the note is used for.
class CDlgNoteManageUse : public QDialog {
    Q_OBJECT
public:
    CDlgNoteManageUse(RegisterContext context, int acctId, const QList<ManageNoteInfoStruct>& offered,
                      bool preIssue, QWidget* parent = nullptr);
    NoteUseStruct Use() const;
    // Each accessor returns the dialog's own widget; the dialog keeps ownership.
    QComboBox* NumberBox() const { return m_number; }
    QComboBox* LimitBox() const { return m_limit; }
    QComboBox* RemindBox() const { return m_remind; }
    QCheckBox* PrintBox() const { return m_print; }
    QComboBox* TemplateBox() const { return m_template; }
    QDoubleSpinBox* MoneyBox() const { return m_money; }
    void accept() override;

private:
    RegisterContext m_ctx;
    // Set once in the constructor. It picks the title and the default face date, and it is copied
    // into each NoteUseStruct.
    bool m_preIssue;
    QComboBox* m_number;
    QLineEdit *m_payee, *m_payeeAcct, *m_payeeBank, *m_payer, *m_payerAcct, *m_payerBank;
    QLineEdit *m_purpose, *m_user, *m_password, *m_remark;
    QDoubleSpinBox* m_money;
    QComboBox* m_limit;
    QDateEdit* m_remitDate;
    QComboBox* m_remind;
    QCheckBox* m_print;
    QComboBox* m_template;
};
