/*
 * Lists the backup plans with their account name, cycle text and a remark computed against the
 * moment of the refresh. Adding, editing and deleting go through CBakPlanInfo. Plan ids are kept
 * in UserRole, and every change reloads the list.
 */
#include "account/ui/DlgBakPlan.h"

#include "account/AccountInfo.h"
#include "account/BakPlanInfo.h"
#include "account/ui/DlgBakPlanEdit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CDlgBakPlan::CDlgBakPlan(QWidget* parent) : QDialog(parent), m_list(new QTreeWidget) {
    setWindowTitle("备份计划管理");
    m_list->setHeaderLabels({"账套名称", "备份周期", "备注"});
    m_list->setRootIsDecorated(false);
    auto* buttons = new QHBoxLayout;
    // The buttons appear in this order, right-aligned by the stretch added before them.
    const QList<QPair<QString, std::function<void()>>> commands = {
        {"添加", [this] { Edit(true); }},
        {"修改", [this] { Edit(false); }},
        {"删除", [this] { Delete(); }},
        {"关闭", [this] { accept(); }},
    };
    buttons->addStretch();
    for (const auto& [text, action] : commands) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(560, 320);
    Refresh();
}

void CDlgBakPlan::Refresh() {
    m_list->clear();
    // The time is taken once per refresh, so every remark relates to the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    CAccountInfo accounts;
    for (const BakPlanStruct& p : CBakPlanInfo().ListPlans()) {
        auto* item = new QTreeWidgetItem(
            {accounts.AccountName(p.acctId), CBakPlanInfo::CycleText(p), CBakPlanInfo::RemarkText(p, now)});
        item->setData(0, Qt::UserRole, p.id);
        m_list->addTopLevelItem(item);
    }
}

void CDlgBakPlan::Edit(bool adding) {
    BakPlanStruct plan;
    if (!adding) {
        const QTreeWidgetItem* item = m_list->currentItem();
        if (!item)
            return;
        const int id = item->data(0, Qt::UserRole).toInt();
        // The plan is reloaded by id instead of rebuilt from the row. If no id matches, a default
        // plan is edited and then handed to UpdatePlan.
        for (const BakPlanStruct& p : CBakPlanInfo().ListPlans()) {
            if (p.id == id)
                plan = p;
        }
    }
    CDlgBakPlanEdit dialog(plan, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    BakPlanStruct edited = dialog.Plan();
    // The edited plan keeps the id copied from the original. When adding, that is the
    // default-constructed id.
    if (adding)
        CBakPlanInfo().AddPlan(edited);
    else
        CBakPlanInfo().UpdatePlan(edited);
    Refresh();
}

void CDlgBakPlan::Delete() {
    const QTreeWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    // There is no confirmation before deleting.
    CBakPlanInfo().DeletePlan(item->data(0, Qt::UserRole).toInt());
    Refresh();
}
