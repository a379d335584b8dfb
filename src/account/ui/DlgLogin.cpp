/*
 * Provides the login dialog. It fills an account-set combo from CLoginFlow, optionally including
 * closed sets, and a user combo for the chosen set, then lets the flow decide whether the password
 * is accepted. exec first calls Prepare to preselect the remembered set and user. m_result starts
 * as cancelled and is replaced only after a successful Accept, so a rejected dialog reports
 * cancellation.
 */
#include "account/ui/DlgLogin.h"

#include "account/LoginFlow.h"
#include "platform/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CDlgLogin::CDlgLogin(QWidget* parent)
    : QDialog(parent), m_accounts(new QComboBox), m_users(new QComboBox), m_password(new QLineEdit),
      m_closed(new QCheckBox("显示已结账套")), m_flow(std::make_unique<CLoginFlow>()) {
    setWindowTitle("BrontixPavlin6");
    setObjectName("DlgLogin");
    m_password->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow("账套名称:", m_accounts);
    form->addRow("", m_closed);
    form->addRow("登录用户:", m_users);
    form->addRow("用户密码:", m_password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgLogin::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Changing the set reloads its users with none preselected.
    connect(m_accounts, &QComboBox::currentIndexChanged, this, [this] { FillUsers(0); });
    // Toggling closed sets rebuilds the list and keeps the current set if it is still present.
    connect(m_closed, &QCheckBox::toggled, this, [this] { FillAccounts(m_accounts->currentData().toInt()); });
    m_result.cancelled = true;
    resize(360, 200);
}

CDlgLogin::~CDlgLogin() = default;

void CDlgLogin::Prepare() {
    int account = 0;
    int user = 0;
    CLoginFlow::Remembered(account, user);
    // When nothing is remembered, -1 makes findData fail, and the first entry is chosen.
    FillAccounts(account >= 1 ? account : -1);
    if (user >= 1 && m_users->findData(user) >= 0)
        m_users->setCurrentIndex(m_users->findData(user));
    // A single entry is taken as having no usable set. Accept receives the same condition as its
    // last argument.
    if (m_accounts->count() == 1)
        Prompt().Message("系统没有可用账套。\n按确定进入系统管理创建新账套。");
}

int CDlgLogin::exec() {
    Prepare();
    return QDialog::exec();
}

void CDlgLogin::FillAccounts(int select) {
    // Signals are blocked while the combo is rebuilt, so FillUsers does not run on each insert; it
    // is called once at the end.
    const QSignalBlocker block(m_accounts);
    m_accounts->clear();
    for (const LoginItemStruct& item : m_flow->Accounts(m_closed->isChecked()))
        m_accounts->addItem(item.text, item.id);
    const int index = m_accounts->findData(select);
    m_accounts->setCurrentIndex(index >= 0 ? index : 0);
    FillUsers(0);
}

void CDlgLogin::FillUsers(int select) {
    const int account = m_accounts->currentData().toInt();
    m_users->clear();
    for (const LoginItemStruct& item : m_flow->Users(account))
        m_users->addItem(item.text, item.id);
    const int index = m_users->findData(select);
    m_users->setCurrentIndex(index >= 0 ? index : 0);
    // Account id 0 disables the user combo, and accept then sends user 0.
    m_users->setEnabled(account != 0);
}

void CDlgLogin::accept() {
    const int account = m_accounts->currentData().toInt();
    const int user = account == 0 ? 0 : m_users->currentData().toInt();
    if (!m_flow->Accept(account, user, m_password->text(), m_accounts->count() == 1))
        return;
    m_result = LoginResultStruct{false, account, user};
    QDialog::accept();
}
