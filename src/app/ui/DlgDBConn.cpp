/*
 * A dialog that collects the server, database, user and password, and checks that the first three
 * are filled in. It builds a connection string from them, and can test it or show its parameters
 * with the password masked. OK closes the dialog only after the check passes; the test and
 * parameters buttons keep it open.
 */
#include "app/ui/DlgDBConn.h"

#include "db/AdoConnection.h"
#include "db/ConnectionText.h"
#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgDBConn::CDlgDBConn(QWidget* parent) : QDialog(parent) {
    setWindowTitle("数据库连接");
    // Created without a parent. The form and the dialog's layout take them over, so the dialog
    // owns them.
    m_server = new QLineEdit;
    m_database = new QLineEdit;
    m_user = new QLineEdit;
    m_password = new QLineEdit;
    m_password->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow("服务器名称", m_server);
    form->addRow("数据库名称", m_database);
    form->addRow("用户名称", m_user);
    form->addRow("密码", m_password);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* test = buttons->addButton("测试连接", QDialogButtonBox::ActionRole);
    QPushButton* params = buttons->addButton("连接参数", QDialogButtonBox::ActionRole);
    connect(test, &QPushButton::clicked, this, &CDlgDBConn::TestConnection);
    connect(params, &QPushButton::clicked, this, &CDlgDBConn::ShowParameters);
    // OK is intercepted, so a failed check keeps the dialog open after its message.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Validate())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString CDlgDBConn::Server() const {
    // The text fields are trimmed. The password is taken exactly as typed, so spaces in it count.
    return m_server->text().trimmed();
}
QString CDlgDBConn::DatabaseName() const {
    return m_database->text().trimmed();
}
QString CDlgDBConn::User() const {
    return m_user->text().trimmed();
}
QString CDlgDBConn::Password() const {
    return m_password->text();
}

QString CDlgDBConn::ConnectionText() const {
    // Built anew from the current fields on each call. Both the test and the parameters view use
    // it.
    ConnectionTextStruct text;
    text.server = Server();
    text.database = DatabaseName();
    text.user = User();
    text.password = Password();
    return text.Build();
}

// Server, database and user are required, checked in that order; only the first problem is shown.
// The password may be empty.
bool CDlgDBConn::Validate() const {
    if (Server().isEmpty()) {
        Prompt().Message("服务器名称不能为空!");
        return false;
    }
    if (DatabaseName().isEmpty()) {
        Prompt().Message("数据库名称不能为空!");
        return false;
    }
    if (User().isEmpty()) {
        Prompt().Message("用户名称不能为空!");
        return false;
    }
    return true;
}

void CDlgDBConn::TestConnection() {
    if (!Validate())
        return;
    // A connection used only for the test and closed after either outcome. Only success or failure
    // is shown, not the error text.
    CAdoConnection connection;
    connection.CreateConnection();
    if (connection.Open(ConnectionText()))
        Prompt().Message("连接成功!");
    else
        Prompt().Message("连接失败!", IPrompt::DefaultCaption(), PromptIcon::Warning);
    connection.Close();
}

void CDlgDBConn::ShowParameters() {
    // The built text is parsed back, so the parameters shown are those of the string a connection
    // would receive, with the password masked.
    ConnectionTextStruct text = ConnectionTextStruct::Parse(ConnectionText());
    Prompt().Message(text.Masked(), "连接参数");
}
