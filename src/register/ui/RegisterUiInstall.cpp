/*
 * Connects the note register to the shared UI registry: a navigation entry and a menu/toolbar
 * command both open the register's task page, and another command opens the booking-rule dialog.
 * NewPage wires the page's ManageRequested signal to OpenList, which opens one account's entry
 * list under a key built from the account id. Each page and dialog is given the current
 * RegisterContext at the moment it is created.
 */
#include "register/ui/RegisterUiInstall.h"

#include "register/NoteAcctRuleFlow.h"
#include "register/NoteManageInfo.h"
#include "register/ui/NoteAcctRuleDlg.h"
#include "register/ui/PageNoteManage.h"
#include "register/ui/ViewNoteManage.h"
#include "widgets/UiRegistry.h"

namespace {

// The list of one register account as a tab of its own.
void OpenList(int acctId) {
    ManageAcctInfoStruct acct;
    // An account that cannot be loaded opens nothing; its name is needed for the page caption.
    if (!CNoteManageInfo().LoadAcct(acctId, acct))
        return;
    // The key contains the account id, for example "register.list:12", so each account has its own
    // page key.
    const QString key = QStringLiteral("register.list:%1").arg(acctId);
    QWidget* page = OpenPage(key, acct.manageAcctName, "view-list-details",
                             [acctId] { return new CViewNoteManage(RegisterContext::Current(), acctId); });
    // qobject_cast returns null if the page under this key is not a CViewNoteManage, and the
    // wiring is then skipped. UniqueConnection stops repeated calls on the same view from stacking
    // duplicate close connections, and Refresh runs on every call.
    if (auto* view = qobject_cast<CViewNoteManage*>(page)) {
        QObject::connect(view, &CViewNoteManage::CloseRequested, view, &QWidget::close, Qt::UniqueConnection);
        view->Refresh();
    }
}

QWidget* NewPage() {
    auto* page = new CPageNoteManage(RegisterContext::Current());
    // Id 0 means the task page had no current account, so nothing is opened.
    QObject::connect(page, &CPageNoteManage::ManageRequested, page, [](int acctId) {
        if (acctId > 0)
            OpenList(acctId);
    });
    return page;
}

} // namespace

void InstallRegisterUi() {
    CUiRegistry& ui = CUiRegistry::Instance();
    ui.AddNavigation({.id = "register",
                      .group = "票据管理",
                      .caption = "票据管理",
                      .icon = "folder-documents",
                      .create = NewPage});
    ui.AddCommand({.id = "register",
                   .menu = "票据管理",
                   .caption = "票据管理",
                   .icon = "folder-documents",
                   .run = [] { OpenPage("register", "票据管理", "folder-documents", NewPage); },
                   .statusTip = "票据购买、领用、报销、核销和作废，票据账户汇总",
                   .inToolBar = true});
    ui.AddCommand({.id = "register.rules",
                   .menu = "票据管理",
                   .caption = "管理记账规则",
                   .icon = "document-properties",
                   .run = [] {
                       const RegisterContext ctx = RegisterContext::Current();
                       // The rule dialog opens only when the flow's Start check passes.
                       if (CNoteAcctRuleFlow(ctx).Start())
                           CNoteAcctRuleDlg(ctx).exec();
                   }});
}
