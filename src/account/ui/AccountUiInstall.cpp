#include "account/ui/AccountUiInstall.h"

#include "account/AccountInfo.h"
#include "account/ui/DlgAccountChooser.h"
#include "account/ui/DlgAccountManage.h"
#include "account/ui/DlgBakPlan.h"
#include "account/ui/DlgChangePassword.h"
#include "account/ui/DlgMControl.h"
#include "app/AppState.h"
#include "app/SystemManagement.h"

#include <QApplication>

namespace {
template <typename Dialog, typename... Args> void run(Args... args) {
    Dialog dialog(args..., QApplication::activeWindow());
    dialog.exec();
}

void closeYear() {
    CDlgAccountChooser chooser(true, QApplication::activeWindow());
    if (chooser.exec() != QDialog::Accepted)
        return;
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
}
