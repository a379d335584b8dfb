/*
 * Lets a user change a password. User id 0 is the administrator, whose name is read through the
 * system connection; any other id is looked up in the open account set. accept passes the old, new
 * and confirmation texts to CUserManageFlow::ChangePassword and closes only when it returns true.
 */
#include "account/ui/DlgChangePassword.h"

#include "account/UserInfo.h"
#include "account/UserManageFlow.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The administrator's password lives in the system database; a user's in the open account set.
CUserInfo usersFor(int userId) {
    // Any nonzero id uses a default-constructed CUserInfo.
    return userId == 0 ? CUserInfo(&SystemConnection()) : CUserInfo();
}
} // namespace

CDlgChangePassword::CDlgChangePassword(int userId, QWidget* parent)
    : QDialog(parent), m_userId(userId), m_old(new QLineEdit), m_new(new QLineEdit),
      m_confirm(new QLineEdit) {
    setWindowTitle("修改密码");
    // All three fields are masked.
    for (QLineEdit* e : {m_old, m_new, m_confirm})
        e->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow("当前用户:", new QLabel(usersFor(userId).UserName(userId)));
    form->addRow("旧密码:", m_old);
    form->addRow("新密码:", m_new);
    form->addRow("确认密码:", m_confirm);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgChangePassword::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CDlgChangePassword::accept() {
    if (CUserManageFlow().ChangePassword(m_userId, m_old->text(), m_new->text(), m_confirm->text()))
        QDialog::accept();
}
