#include "account/ui/DlgUserEdit.h"

#include "platform/Prompt.h"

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
    const QString name = m_name->text().trimmed();
    CUserInfo users;
    if (name.isEmpty()) {
        Prompt().Message("用户名不能为空。");
        return;
    }
    if (users.FindUser(name, m_user.id) != 0) {
        Prompt().Message("用户名不能重复，请重新输入。");
        return;
    }
    if (m_password->text() != m_confirm->text()) {
        Prompt().Message("登录密码与确认密码不一致，请重新输入。");
        return;
    }
    const QString password = m_password->text();
    bool ok;
    if (m_user.id == 0) {
        m_user.id = users.AddUser(name, password, m_user.flag);
        ok = m_user.id != 0;
    } else {
        const bool keep = password.isEmpty();
        ok = users.UpdateUser(m_user.id, name, keep ? nullptr : &password, m_user.flag);
    }
    if (ok)
        QDialog::accept();
}
