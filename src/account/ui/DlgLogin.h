#pragma once

#include "app/StartupUi.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class CLoginFlow;

// The login: an account set (or system management), a user and the password.
class CDlgLogin : public QDialog {
    Q_OBJECT
public:
    explicit CDlgLogin(QWidget* parent = nullptr);
    ~CDlgLogin() override;
    // Fills the lists, preselects the remembered choice and tells when no account set exists yet.
    void Prepare();
    int exec() override;
    LoginResultStruct Result() const { return m_result; }

    QComboBox* AccountBox() const { return m_accounts; }
    QComboBox* UserBox() const { return m_users; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QCheckBox* ClosedBox() const { return m_closed; }

public slots:
    void accept() override;

private:
    void FillAccounts(int select);
    void FillUsers(int select);

    QComboBox* m_accounts;
    QComboBox* m_users;
    QLineEdit* m_password;
    QCheckBox* m_closed;
    std::unique_ptr<CLoginFlow> m_flow;
    LoginResultStruct m_result;
};
