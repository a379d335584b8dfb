#pragma once

#include "account/UserInfo.h"

#include <QDialog>

class QLineEdit;

// "用户信息编辑": name, password and its confirmation. An existing user's password is kept when both
// password fields are left empty.
class CDlgUserEdit : public QDialog {
    Q_OBJECT
public:
    CDlgUserEdit(const UserStruct& user, QWidget* parent = nullptr);
    // Checks the fields and saves the user; stays open on a refusal.
    void accept() override;
    int UserID() const { return m_user.id; }

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QLineEdit* ConfirmEdit() const { return m_confirm; }

private:
    UserStruct m_user;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_confirm;
};
