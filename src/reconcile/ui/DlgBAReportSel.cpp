/*
 * Lets the user pick bank accounts and a cut-off date for the balance reconciliation report. The
 * list holds one checkable row per account of type Bank, all unchecked, each carrying its ID under
 * Qt::UserRole. The date starts at today. accept() fills Accounts() and Cutoff(), which hold the
 * choice only after the dialog was accepted.
 */
#include "reconcile/ui/DlgBAReportSel.h"

#include "journal/AcctInfo.h"
#include "platform/Prompt.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CDlgBAReportSel::CDlgBAReportSel(const JournalContext& context, QWidget* parent)
    : QDialog(parent), m_ctx(context) {
    setWindowTitle(QStringLiteral("余额调节表"));
    auto* layout = new QVBoxLayout(this);
    m_accts = new QListWidget;
    for (const AcctInfoStruct& a : CAcctInfo(&m_ctx.Conn()).ListOfTypes({AcctInfoStruct::Bank})) {
        auto* item = new QListWidgetItem(a.acctName, m_accts);
        item->setData(Qt::UserRole, a.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_date = new QDateEdit(QDate::currentDate());
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    layout->addWidget(new QLabel(QStringLiteral("账户")));
    layout->addWidget(m_accts, 1);
    layout->addWidget(new QLabel(QStringLiteral("截至日期")));
    layout->addWidget(m_date);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CDlgBAReportSel::accept() {
    // m_chosen is cleared first so that a refused attempt leaves nothing behind. IDs are collected
    // in list order, which becomes the row order of the report.
    m_chosen.clear();
    for (int r = 0; r < m_accts->count(); ++r) {
        if (m_accts->item(r)->checkState() == Qt::Checked)
            m_chosen << m_accts->item(r)->data(Qt::UserRole).toInt();
    }
    if (m_chosen.isEmpty()) {
        Prompt().Message(QStringLiteral("请选择一个账户。"));
        return;
    }
    // The date is stored only once at least one account is checked.
    m_cutoff = m_date->date();
    QDialog::accept();
}
