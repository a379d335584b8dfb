/*
 * Lists every workstation that is logged in, one line per row from the workstation list, and fills
 * it when the dialog is built and again on each press of "刷新". For each row the user name is
 * looked up in that row's account set database, the module name in the module list and the account
 * set name in the account list. Any lookup that fails leaves a fallback rather than dropping the
 * row.
 */
#include "account/ui/DlgMControl.h"

#include "account/AccountInfo.h"
#include "account/MCInfo.h"
#include "account/ModuleInfo.h"
#include "account/UserInfo.h"
#include "db/AdoConnection.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CDlgMControl::CDlgMControl(QWidget* parent) : QDialog(parent), m_list(new QTreeWidget) {
    setWindowTitle("站点管理");
    m_list->setHeaderLabels({"站点名称", "登录时间", "登录账套", "登录用户", "当前模块"});
    m_list->setRootIsDecorated(false);
    auto* refresh = new QPushButton("刷新");
    auto* close = new QPushButton("关闭");
    connect(refresh, &QPushButton::clicked, this, &CDlgMControl::Refresh);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(refresh);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(680, 320);
    Refresh();
}

void CDlgMControl::Refresh() {
    // Clearing first makes each refresh replace the list instead of appending to it.
    m_list->clear();
    CAccountInfo accounts;
    CModuleInfo modules;
    for (const MControlStruct& row : CMCInfo().ListWorkstations()) {
        // The user's name lives in that account set's own database.
        QString user = CUserInfo::AdminName();
        // A user id of 0 keeps the administrator's name without opening any account database.
        if (row.userId != 0) {
            CAdoConnection account;
            // A connection that cannot be opened shows the bare id, so user 7 of an unreachable
            // account set appears as "7".
            user = accounts.OpenAccountDatabase(row.accountId, account)
                       ? CUserInfo(&account).UserName(row.userId)
                       : QString::number(row.userId);
        }
        ModuleStruct module;
        // An unknown module id leaves the column empty.
        const QString moduleName = modules.GetModule(row.moduleId, module) ? module.moduleName : QString();
        m_list->addTopLevelItem(
            new QTreeWidgetItem({row.hostName, row.loginTime.toString("yyyy年MM月dd日 HH:mm:ss"),
                                 accounts.AccountName(row.accountId), user, moduleName}));
    }
}
