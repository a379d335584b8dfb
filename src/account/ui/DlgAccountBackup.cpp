/*
 * Asks for a backup name for one account set. The name is prefilled with the set's name, a hyphen
 * and the fourteen-digit local timestamp. The dialog refuses to close on an empty name, and the
 * caller reads BackupName after an accepted exec.
 */
#include "account/ui/DlgAccountBackup.h"

#include "account/AccountInfo.h"
#include "account/AccountTransfer.h"
#include "platform/Prompt.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CDlgAccountBackup::CDlgAccountBackup(int accountId, QWidget* parent)
    : QDialog(parent), m_name(new QLineEdit) {
    setWindowTitle("账套备份");
    AccountStruct account;
    CAccountInfo().GetAccount(accountId, account);
    m_name->setText(
        QString("%1-%2").arg(account.acctName, QDateTime::currentDateTime().toString("yyyyMMddHHmmss")));
    // The limit comes from CAccountTransfer, so the edit cannot hold a longer name than the
    // transfer code allows.
    m_name->setMaxLength(CAccountTransfer::kMaxBackupName);
    auto* form = new QFormLayout;
    form->addRow("账套:", new QLabel(QString("%1 %2").arg(account.number, account.acctName)));
    form->addRow("备份名称:", m_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAccountBackup::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(380, 120);
}

QString CDlgAccountBackup::BackupName() const {
    return m_name->text().trimmed();
}

void CDlgAccountBackup::accept() {
    // BackupName trims, so a name of only spaces counts as empty and the dialog stays open.
    if (BackupName().isEmpty()) {
        Prompt().Message("备份名称不能为空。");
        return;
    }
    QDialog::accept();
}
