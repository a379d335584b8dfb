/*
 * Declares the password dialog. It keeps the user id it was opened for and exposes its three
 * edits, so callers can fill them before calling accept.
 */
#pragma once

#include <QDialog>

class QLineEdit;

// "修改密码": the current user's (or the administrator's) password.
class CDlgChangePassword : public QDialog {
    Q_OBJECT
public:
    explicit CDlgChangePassword(int userId, QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* OldEdit() const { return m_old; }
    QLineEdit* NewEdit() const { return m_new; }
    QLineEdit* ConfirmEdit() const { return m_confirm; }

private:
    int m_userId;
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_confirm;
};
