/*
 * Manages the users of the open account set through a list and a row of buttons. Each button calls
 * one command, and the permission checks and deletion go through the user-management flow. The
 * list stores each user's id in column 0 under Qt::UserRole, and SelectedID reads it back. Each
 * command that changes data refreshes the list after it succeeds.
 */
#include "account/ui/DlgUserManage.h"

#include "account/UserInfo.h"
#include "account/UserManageFlow.h"
#include "account/ui/DlgRights.h"
#include "account/ui/DlgUserEdit.h"
#include "platform/Prompt.h"
#include "widgets/ui/HelpViewer.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

CDlgUserManage::CDlgUserManage(QWidget* parent) : QDialog(parent), m_list(new QTreeWidget) {
    setWindowTitle("用户管理");
    m_list->setHeaderLabels({"用户名", "权限描述"});
    m_list->setRootIsDecorated(false);
    auto* buttons = new QHBoxLayout;
    // Buttons are created in this order; the lambdas capture the dialog, so they run only while it
    // exists.
    const QList<QPair<QString, std::function<void()>>> commands = {
        {"添加", [this] { Add(); }},
        {"修改", [this] { Modify(); }},
        {"删除", [this] { Delete(); }},
        {"设置权限", [this] { Rights(); }},
        {"帮助", [] { CHelpViewer::Open("用户管理.htm"); }},
        {"关闭", [this] { accept(); }},
    };
    for (const auto& [text, action] : commands) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(520, 340);
    Refresh();
}

void CDlgUserManage::Refresh() {
    m_list->clear();
    for (const UserRowStruct& row : CUserManageFlow().Users()) {
        auto* item = new QTreeWidgetItem(
            {row.user.userName, row.rights > 0 ? QString("%1项权限").arg(row.rights) : "无权限"});
        item->setData(0, Qt::UserRole, row.user.id);
        m_list->addTopLevelItem(item);
    }
}

int CDlgUserManage::SelectedID() const {
    const QTreeWidgetItem* item = m_list->currentItem();
    // With no current row the id is 0, which the commands treat as nothing selected.
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void CDlgUserManage::Add() {
    // The flow decides whether adding is allowed before the edit dialog opens.
    if (!CUserManageFlow().MayAdd())
        return;
    CDlgUserEdit dialog(UserStruct(), this);
    if (dialog.exec() == QDialog::Accepted)
        Refresh();
}

void CDlgUserManage::Modify() {
    const int id = SelectedID();
    UserStruct user;
    // GetUser returning anything but 0 means the user could not be read, so no dialog opens; the
    // permission check runs last.
    if (id == 0 || CUserInfo().GetUser(id, user) != 0 || !CUserManageFlow().MayModify(id))
        return;
    CDlgUserEdit dialog(user, this);
    if (dialog.exec() == QDialog::Accepted)
        Refresh();
}

void CDlgUserManage::Delete() {
    const int id = SelectedID();
    // The list is refreshed only when the flow reports that the user was deleted.
    if (CUserManageFlow().Delete(id))
        Refresh();
}

void CDlgUserManage::Rights() {
    const int id = SelectedID();
    // Rights are edited only for a selected user and only when the flow allows it.
    if (id == 0 || !CUserManageFlow().MaySetRights())
        return;
    CDlgRights dialog(id, this);
    if (dialog.exec() == QDialog::Accepted)
        Refresh();
}
