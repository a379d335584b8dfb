#pragma once

#include "register/NoteManageStruct.h"
#include "register/RegisterContext.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

// "票据管理账户编辑": name, note type, the bank account ("关联银行账户"), the templates that draw on the
// account, and the low-stock threshold.
class CDlgNoteManageAcct : public QDialog {
    Q_OBJECT
public:
    CDlgNoteManageAcct(RegisterContext context, const ManageAcctInfoStruct& acct, QWidget* parent = nullptr);
    ManageAcctInfoStruct Acct() const;
    QLineEdit* NameEdit() const { return m_name; }
    QListWidget* Templates() const { return m_templates; }
    void AddTemplate(const QString& noteId, const QString& name);
    void accept() override;

private:
    void ChooseTemplate();
    RegisterContext m_ctx;
    ManageAcctInfoStruct m_acct;
    QLineEdit* m_name;
    QComboBox* m_type;
    QComboBox* m_bank;
    QSpinBox* m_lowStock;
    QListWidget* m_templates;
};
