/*
 * Edits or creates one user from a copy of the given UserStruct; a blank UserStruct means a new
 * user. Checking and saving are left to the user-management flow. The dialog closes only when that
 * flow returns a user id.
 */
#include "account/ui/DlgUserEdit.h"

#include "account/UserManageFlow.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CDlgUserEdit::CDlgUserEdit(const UserStruct& user, QWidget* parent)
    : QDialog(parent), m_user(user), m_name(new QLineEdit(user.userName)), m_password(new QLineEdit),
      m_confirm(new QLineEdit) {
    setWindowTitle("用户信息编辑");
    m_password->setEchoMode(QLineEdit::Password);
    m_confirm->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow("用户名", m_name);
    form->addRow("登录密码", m_password);
    form->addRow("确认密码", m_confirm);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgUserEdit::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CDlgUserEdit::accept() {
    // Save returns 0 when it refuses the input; the dialog then stays open with what was typed.
    const int id = CUserManageFlow().Save(m_user, m_name->text(), m_password->text(), m_confirm->text());
    if (id == 0)
        return;
    // Keeping the returned id lets UserID report the id given to a newly added user.
    m_user.id = id;
    QDialog::accept();
}
