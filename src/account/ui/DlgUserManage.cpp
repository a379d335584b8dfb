#include "account/ui/DlgUserManage.h"

#include "account/ACLInfo.h"
#include "account/UserInfo.h"
#include "account/ui/DlgRights.h"
#include "account/ui/DlgUserEdit.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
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
    for (const UserStruct& u : CUserInfo().ListUsers()) {
        const int rows = AccountConnection().QueryLong("SELECT COUNT(*) FROM CN_ACL WHERE UserID=?", {u.id});
        auto* item = new QTreeWidgetItem({u.userName, rows > 0 ? QString("%1项权限").arg(rows) : "无权限"});
        item->setData(0, Qt::UserRole, u.id);
        m_list->addTopLevelItem(item);
    }
}

int CDlgUserManage::SelectedID() const {
    const QTreeWidgetItem* item = m_list->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void CDlgUserManage::Add() {
    if (CurrentUserID() != 0) {
        Prompt().Message("您不是管理员用户，无法添加新用户");
        return;
    }
    CDlgUserEdit dialog(UserStruct(), this);
    if (dialog.exec() == QDialog::Accepted)
        Refresh();
}

void CDlgUserManage::Modify() {
    const int id = SelectedID();
    UserStruct user;
    if (id == 0 || CUserInfo().GetUser(id, user) != 0)
        return;
    // Another user's name and password are the administrator's to change.
    if (CurrentUserID() != 0 && CurrentUserID() != id) {
        Prompt().Message("您不是管理员用户，无法修改其他用户");
        return;
    }
    CDlgUserEdit dialog(user, this);
    if (dialog.exec() == QDialog::Accepted)
        Refresh();
}

void CDlgUserManage::Delete() {
    if (CurrentUserID() != 0) {
        Prompt().Message("您不是管理员用户，无法删除用户");
        return;
    }
    const int id = SelectedID();
    if (id == 0)
        return;
    const QString name = CUserInfo().UserName(id);
    if (Prompt().Question(QString("确定要删除用户【%1】？").arg(name), PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return;
    CACLInfo().DeleteUserRights(id);
    CUserInfo().DeleteUser(id);
    Refresh();
}

void CDlgUserManage::Rights() {
    const int id = SelectedID();
    if (id == 0)
        return;
    if (CurrentUserID() != 0) {
        Prompt().Message("您不是管理员用户，无法设置权限");
        return;
    }
    CDlgRights dialog(id, this);
    if (dialog.exec() == QDialog::Accepted)
        Refresh();
}
