/*
 * Registers four entries of the "银行对账" navigation group with CUiRegistry, ordered 10 to 40. Three
 * of them create a view with JournalContext::Current() taken at the moment the factory runs. The
 * balance reconciliation entry instead runs BAReport, a modal two-step flow, and carries a right
 * entry with its refusal text.
 */
#include "reconcile/ui/ReconcileUiInstall.h"

#include "journal/JournalContext.h"
#include "reconcile/ui/DlgBAReportMain.h"
#include "reconcile/ui/DlgBAReportSel.h"
#include "reconcile/ui/ViewAcctVerify.h"
#include "reconcile/ui/ViewBankBill.h"
#include "reconcile/ui/ViewBankVerify.h"
#include "widgets/UiRegistry.h"

namespace {

// Cancelling the selection ends the flow. Otherwise the report opens with the chosen accounts and
// cut-off date, and both dialogs share the one context copy.
void BAReport() {
    const JournalContext ctx = JournalContext::Current();
    CDlgBAReportSel sel(ctx);
    if (sel.exec() != QDialog::Accepted)
        return;
    CDlgBAReportMain(ctx, sel.Accounts(), sel.Cutoff()).exec();
}

} // namespace

void InstallReconcileUi() {
    CUiRegistry& ui = CUiRegistry::Instance();
    const QString group = QStringLiteral("银行对账");
    ui.AddNavigation({.id = "reconcile.bill",
                      .group = group,
                      .caption = "银行对账单",
                      .icon = "x-office-spreadsheet",
                      .create = [] { return new CViewBankBill(JournalContext::Current()); },
                      .order = 10});
    ui.AddNavigation({.id = "reconcile.verify",
                      .group = group,
                      .caption = "银行对账",
                      .icon = "view-bank",
                      .create = [] { return new CViewBankVerify(JournalContext::Current()); },
                      .order = 20});
    ui.AddNavigation({.id = "reconcile.ba",
                      .group = group,
                      .caption = "余额调节表",
                      .icon = "view-financial-list",
                      .run = BAReport,
                      .right = {"ACCT", "ACCTBAREPORT", "您没有查看余额调节表的权限。"},
                      .order = 30});
    ui.AddNavigation({.id = "reconcile.ledger",
                      .group = group,
                      .caption = "总账对账",
                      .icon = "view-financial-list",
                      .create = [] { return new CViewAcctVerify(JournalContext::Current()); },
                      .order = 40});
}
