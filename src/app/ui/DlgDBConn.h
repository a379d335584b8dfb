#pragma once

#include <QDialog>

class QLineEdit;

// "数据库连接": describes an outside database (server, database, user, password) for the import functions.
class CDlgDBConn : public QDialog {
    Q_OBJECT
public:
    explicit CDlgDBConn(QWidget* parent = nullptr);
    QString Server() const;
    QString DatabaseName() const;
    QString User() const;
    QString Password() const;
    // The connection text of the entered values (holds the password; never log it).
    QString ConnectionText() const;
    // Checks the three required fields, with the refusal messages; true when all are given.
    bool Validate() const;

private slots:
    void TestConnection();
    void ShowParameters();

private:
    QLineEdit* m_server;
    QLineEdit* m_database;
    QLineEdit* m_user;
    QLineEdit* m_password;
};
