/*
 * Lists account sets as checkable items, optionally leaving out closed ones. On OK it collects the
 * ids of the checked items, in list order, into m_chosen. Chosen is meaningful only after an
 * accepted exec.
 */
#include "account/ui/DlgAccountChooser.h"

#include "account/AccountInfo.h"
#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

CDlgAccountChooser::CDlgAccountChooser(bool onlyOpen, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget) {
    setWindowTitle("选择账套");
    for (const AccountStruct& a : CAccountInfo().ListAccounts()) {
        // A nonzero haveClose marks a closed set; with onlyOpen such sets are skipped.
        if (onlyOpen && a.haveClose != 0)
            continue;
        auto* item = new QListWidgetItem(QString("%1<%2>").arg(a.acctName).arg(a.id), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The id is kept in UserRole, so accept never has to parse it back out of the "name<id>"
        // text.
        item->setData(Qt::UserRole, a.id);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAccountChooser::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

void CDlgAccountChooser::accept() {
    // The list is rebuilt on every OK, so ids from an earlier refused attempt do not linger. With
    // nothing checked, the dialog stays open.
    m_chosen.clear();
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            m_chosen << m_list->item(i)->data(Qt::UserRole).toInt();
    }
    if (m_chosen.isEmpty()) {
        Prompt().Message("请至少选择一个账套。");
        return;
    }
    QDialog::accept();
}
