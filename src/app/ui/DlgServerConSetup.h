#pragma once

#include "app/ServerConfig.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "服务器连接设置": server name, login user and password, with a connection test on the maintenance database.
class CDlgServerConSetup : public QDialog {
    Q_OBJECT
public:
    explicit CDlgServerConSetup(const ServerConfigStruct& config, QWidget* parent = nullptr);
    ServerConfigStruct Config() const;

private slots:
    void TestConnection();

private:
    ServerConfigStruct m_config;
    QLineEdit* m_server;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QPushButton* m_test;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
