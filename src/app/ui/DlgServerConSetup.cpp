/*
 * Edits a copy of a server configuration. The constructor fills three line edits from it, and
 * Config() merges the edited text back into that copy. The test button passes the current Config()
 * to CServerINI::TestConnection and reports the outcome through Prompt().
 */
#include "app/ui/DlgServerConSetup.h"

#include "app/ServerINI.h"
#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgServerConSetup::CDlgServerConSetup(const ServerConfigStruct& config, QWidget* parent)
    : QDialog(parent), m_config(config) {
    setWindowTitle("服务器连接设置");
    m_server = new QLineEdit(config.server);
    m_user = new QLineEdit(config.user);
    m_password = new QLineEdit(config.password);
    m_password->setEchoMode(QLineEdit::Password);
    // The tooltip lists the accepted server forms: "(local)" for the built-in database, otherwise
    // a PostgreSQL host, host:port or host,port.
    m_server->setToolTip("(local) 为本机内置数据库；其他为 PostgreSQL 服务器：主机、主机:端口 或 主机,端口");

    auto* form = new QFormLayout;
    form->addRow("服务器名称", m_server);
    form->addRow("登录用户名", m_user);
    form->addRow("登录密码", m_password);

    auto* buttons = new QDialogButtonBox;
    m_test = buttons->addButton("测试连接", QDialogButtonBox::ActionRole);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_ok->setDefault(true);
    connect(m_test, &QPushButton::clicked, this, &CDlgServerConSetup::TestConnection);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

ServerConfigStruct CDlgServerConSetup::Config() const {
    // Starts from the stored copy, so fields the dialog does not show come back unchanged; server
    // and user are trimmed, while the password is kept exactly as typed, spaces included.
    ServerConfigStruct config = m_config;
    config.server = m_server->text().trimmed();
    config.user = m_user->text().trimmed();
    config.password = m_password->text();
    return config;
}

void CDlgServerConSetup::TestConnection() {
    // All three buttons stay disabled while the test runs and are enabled again before the result
    // is shown, whether or not it succeeded.
    for (QPushButton* b : {m_test, m_ok, m_cancel})
        b->setEnabled(false);
    QString error;
    // Tests the values currently typed, not the ones the dialog was opened with; on failure the
    // error text goes on a second line of the message.
    const bool ok = CServerINI::TestConnection(Config(), &error);
    for (QPushButton* b : {m_test, m_ok, m_cancel})
        b->setEnabled(true);
    if (ok)
        Prompt().Message("连接成功！");
    else
        Prompt().Message(QString("连接失败！\n%1").arg(error), IPrompt::DefaultCaption(),
                         PromptIcon::Warning);
}
