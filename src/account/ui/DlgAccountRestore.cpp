/*
 * Shows a list of backups prepared by the caller and returns the path of the highlighted row.
 * Which kind of backup the rows stand for is up to the caller. Without a current row the dialog
 * stays open.
 */
#include "account/ui/DlgAccountRestore.h"

#include "platform/Prompt.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QTreeWidget>
#include <QVBoxLayout>

CDlgAccountRestore::CDlgAccountRestore(const QList<ItemStruct>& items, QWidget* parent)
    : QDialog(parent), m_list(new QTreeWidget) {
    setWindowTitle("账套恢复");
    m_list->setHeaderLabels({"编号", "名称", "日期", "路径"});
    m_list->setRootIsDecorated(false);
    for (const ItemStruct& item : items) {
        auto* row =
            new QTreeWidgetItem({item.id, item.name, item.time.toString("yyyy-MM-dd HH:mm:ss"), item.path});
        // The path is also kept in UserRole, so ChosenFile does not depend on the visible path
        // column.
        row->setData(0, Qt::UserRole, item.path);
        m_list->addTopLevelItem(row);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAccountRestore::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(640, 320);
}

void CDlgAccountRestore::accept() {
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item) {
        Prompt().Message("请选择一个用于恢复的备份文档。");
        return;
    }
    // This is the highlighted row; there are no check boxes here.
    m_chosen = item->data(0, Qt::UserRole).toString();
    QDialog::accept();
}
