/*
 * Wires the account subsystem's dialogs into the shared command tables. Five system-management
 * callbacks go into the SystemCommandsStruct singleton. The user-management and password entries
 * are each registered with CUiRegistry twice, once as a menu command and once as a navigation
 * item. Each callback opens its dialog modally over the active window through a small template.
 * The year-end closing lets the user check open account sets and closes them one after another.
 */
#include "account/ui/AccountUiInstall.h"

#include "account/AccountInfo.h"
#include "account/ui/DlgAccountChooser.h"
#include "account/ui/DlgAccountManage.h"
#include "account/ui/DlgBakPlan.h"
#include "account/ui/DlgChangePassword.h"
#include "account/ui/DlgMControl.h"
#include "account/ui/DlgUserManage.h"
#include "app/AppState.h"
#include "app/SystemManagement.h"
#include "widgets/UiRegistry.h"

#include <QApplication>

namespace {
// The given arguments come first and the active window is appended last, so every dialog run this
// way must take its parent as the last constructor argument. The dialog lives on the stack and is
// destroyed when exec returns.
template <typename Dialog, typename... Args> void run(Args... args) {
    Dialog dialog(args..., QApplication::activeWindow());
    dialog.exec();
}

void closeYear() {
    CDlgAccountChooser chooser(true, QApplication::activeWindow());
    if (chooser.exec() != QDialog::Accepted)
        return;
    // Sets are closed in list order. The first nonzero result stops the loop, so sets later in the
    // list stay open while those already closed remain closed.
    for (int id : chooser.Chosen()) {
        if (CAccountInfo().CloseYear(id) != 0)
            return;
    }
}
} // namespace

void InstallAccountUi() {
    SystemCommandsStruct& commands = SystemCommandsStruct::Instance();
    commands.accountManagement = [] { run<CDlgAccountManage>(); };
    commands.backupPlans = [] { run<CDlgBakPlan>(); };
    commands.workstations = [] { run<CDlgMControl>(); };
    commands.changeAdminPassword = [] { run<CDlgChangePassword>(CurrentUserID()); };
    commands.yearClose = closeYear;

    CUiRegistry& ui = CUiRegistry::Instance();
    // The command and the navigation item repeat the same id, caption, icon, right and order.
    // Change both together or the menu and the navigation will differ. The password entries set no
    // right here.
    ui.AddCommand({.id = "setup.users",
                   .menu = "系统设置",
                   .caption = "用户管理",
                   .icon = "system-users",
                   .run = [] { run<CDlgUserManage>(); },
                   .right = {"SETUP", "SETUPUSERINFO", "您没有用户管理的权限。"},
                   .statusTip = "增加、修改和删除用户，设置用户的权限",
                   .inToolBar = true,
                   .separatorBefore = true,
                   .order = 10});
    ui.AddNavigation({.id = "setup.users",
                      .group = "系统设置",
                      .caption = "用户管理",
                      .icon = "system-users",
                      .run = [] { run<CDlgUserManage>(); },
                      .right = {"SETUP", "SETUPUSERINFO", "您没有用户管理的权限。"},
                      .order = 10});
    ui.AddNavigation({.id = "setup.password",
                      .group = "系统设置",
                      .caption = "修改密码",
                      .icon = "dialog-password",
                      .run = [] { run<CDlgChangePassword>(CurrentUserID()); },
                      .order = 11});
    ui.AddCommand({.id = "setup.password",
                   .menu = "系统设置",
                   .caption = "修改密码",
                   .icon = "dialog-password",
                   .run = [] { run<CDlgChangePassword>(CurrentUserID()); },
                   .statusTip = "修改当前用户的登录密码",
                   .order = 11});
}
