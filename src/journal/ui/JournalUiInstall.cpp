/*
 * Registers the journal module's menu commands and navigation entries with CUiRegistry, sets the
 * initial-setting startup hook and installs the prompts that note booking uses. Each entry runs a
 * small function that reads JournalContext::Current() at the moment it runs and opens the matching
 * dialog or page. The parameter and period editors open only when CAcctSetupFlow allows them. None
 * of these hooks or entries exist until InstallJournalUi has been called.
 */
#include "journal/ui/JournalUiInstall.h"

#include "account/AccountInfo.h"
#include "app/AppState.h"
#include "app/StartupHooks.h"
#include "journal/AcctBookMaker.h"
#include "journal/AcctInitialSetting.h"
#include "journal/AcctSetupFlow.h"
#include "journal/NotePrintJournal.h"
#include "journal/ui/DlgAcctBalanceCheck.h"
#include "journal/ui/DlgAcctBookEdit.h"
#include "journal/ui/DlgAcctClose.h"
#include "journal/ui/DlgAcctInfo.h"
#include "journal/ui/DlgAcctParamEdit.h"
#include "journal/ui/DlgAcctPeriodEdit.h"
#include "journal/ui/DlgCashWord.h"
#include "journal/ui/ViewAcctBook.h"
#include "widgets/UiRegistry.h"

#include <QApplication>
#include <QInputDialog>

namespace {

void Accounts() {
    CDlgAcctInfo(JournalContext::Current()).exec();
}

void Params() {
    // The context is read when the command runs, so the dialog works on whichever account set is
    // current then.
    const JournalContext ctx = JournalContext::Current();
    // When MaySetParams returns false, the dialog is not shown at all.
    if (CAcctSetupFlow(ctx).MaySetParams())
        CDlgAcctParamEdit(ctx).exec();
}

void Periods() {
    const JournalContext ctx = JournalContext::Current();
    // The window caption gets the name of the account set given by CurrentAccountID.
    if (CAcctSetupFlow(ctx).MaySetPeriods())
        CDlgAcctPeriodEdit(ctx, CAccountInfo().AccountName(CurrentAccountID())).exec();
}

// The first start of an account set: its parameters, periods and accounts in turn.
void InitialSetting() {
    const JournalContext ctx = JournalContext::Current();
    CAcctInitialSetting::StepsStruct steps;
    // The step returns false when editing parameters is not allowed or the dialog was cancelled.
    // The && keeps the dialog from opening when it is not allowed.
    steps.params = [ctx] {
        return CAcctSetupFlow(ctx).MaySetParams() && CDlgAcctParamEdit(ctx).exec() == QDialog::Accepted;
    };
    steps.periods = [ctx] {
        // The step succeeds only when the period editor is closed with its 关闭 button, which
        // accepts. Closing the window any other way rejects.
        return CAcctSetupFlow(ctx).MaySetPeriods() &&
               CDlgAcctPeriodEdit(ctx, CAccountInfo().AccountName(CurrentAccountID())).exec() ==
                   QDialog::Accepted;
    };
    // The account list has no OK: closing it ends the walk.
    steps.accounts = [ctx] {
        CDlgAcctInfo(ctx).exec();
        return true;
    };
    // The three step functions capture ctx by value, so every step sees the context taken when
    // InitialSetting started.
    CAcctInitialSetting(ctx).Run(steps);
}

void CloseMonth() {
    CDlgAcctClose(JournalContext::Current()).exec();
}

void OpenJournal() {
    // The page id matches the navigation entry "journal.book", and the lambda creates the view
    // when OpenPage needs it.
    OpenPage(QStringLiteral("journal.book"), QStringLiteral("日记账"), QStringLiteral("x-office-spreadsheet"),
             [] { return new CViewAcctBook(JournalContext::Current()); });
}

void CashWords() {
    CDlgCashWord(JournalContext::Current()).exec();
}

void BalanceCheck() {
    CDlgAcctBalanceCheck(JournalContext::Current()).exec();
}

// One name out of NAMES in a list dialog; its index, -1 when the user canceled.
int ChooseName(const QString& title, const QString& label, const QStringList& names) {
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(QApplication::activeWindow(), title, label, names, 0, false, &ok);
    // The index is found from the chosen text, so with duplicate names the first one wins. For
    // example, two rules both named "A" always give the first rule's id.
    return ok ? names.indexOf(chosen) : -1;
}

// How a note's journal entry asks the user: the rule, the cash account and, when the user wants to see it,
// each entry in the entry dialog.
void InstallNoteBookingUi() {
    CNotePrintJournal::ChoicesStruct choices;
    choices.chooseRule = [](const QList<NoteAcctRuleStruct>& rules) {
        QStringList names;
        for (const NoteAcctRuleStruct& r : rules)
            names << r.ruleName;
        const int at = ChooseName(QStringLiteral("记账规则"), QStringLiteral("记账规则:"), names);
        // A cancelled choice returns 0 instead of a rule id.
        return at >= 0 ? rules[at].id : 0;
    };
    choices.chooseCashAcct = [](const QList<AcctInfoStruct>& accts) {
        QStringList names;
        for (const AcctInfoStruct& a : accts)
            names << a.acctName;
        const int at = ChooseName(QStringLiteral("现金账户选择"), QStringLiteral("现金账户:"), names);
        return at >= 0 ? accts[at].id : 0;
    };
    CNotePrintJournal::SetChoices(choices);
    // Each entry a note produces is shown in the entry dialog in check-only mode. The entry is
    // replaced only when the dialog is accepted, and a cancel returns false with the entry left
    // unchanged.
    CAcctBookMaker::SetEntryHook([](const JournalContext& ctx, AcctBookStruct& entry) {
        CDlgAcctBookEdit dlg(ctx, entry, false, 0, QApplication::activeWindow());
        dlg.SetCheckOnly(true);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        entry = dlg.Entry();
        return true;
    });
}

} // namespace

void InstallJournalUi() {
    InstallNoteBookingUi();
    // Initial setting reaches the app through this startup hook rather than through a menu
    // command.
    StartupHooksStruct::Instance().runInitialSetting = InitialSetting;
    CUiRegistry& ui = CUiRegistry::Instance();
    const QString group = QStringLiteral("日记账");
    // Several ids are registered both as navigation entries and as commands. Command order values
    // run 10, 15, 20, 25, 30, 35, 40 for 账户管理, 日记账, 账套参数, 出纳类别字, 会计期间, 总账对账检查 and 期末结账.
    ui.AddNavigation({.id = "journal.accounts",
                      .group = group,
                      .caption = "账户管理",
                      .icon = "view-bank",
                      .run = Accounts,
                      .order = 10});
    ui.AddNavigation({.id = "journal.close",
                      .group = group,
                      .caption = "期末结账",
                      .icon = "view-calendar",
                      .run = CloseMonth,
                      .order = 40});
    ui.AddCommand({.id = "journal.accounts",
                   .menu = group,
                   .caption = "账户管理",
                   .icon = "view-bank",
                   .run = Accounts,
                   .statusTip = "现金和银行账户：增加、修改、启用、暂停、冻结",
                   .order = 10});
    ui.AddCommand({.id = "journal.params",
                   .menu = group,
                   .caption = "账套参数",
                   .icon = "configure",
                   .run = Params,
                   .statusTip = "日记账、票据管理和银行对账的账套参数",
                   .order = 20});
    ui.AddCommand({.id = "journal.periods",
                   .menu = group,
                   .caption = "会计期间",
                   .icon = "view-calendar-month",
                   .run = Periods,
                   .statusTip = "本年度十二个会计期间的起止日期",
                   .order = 30});
    ui.AddCommand({.id = "journal.close",
                   .menu = group,
                   .caption = "期末结账",
                   .icon = "view-calendar",
                   .run = CloseMonth,
                   .statusTip = "账户月末结账与反结账",
                   .order = 40});
    // This navigation entry supplies a .create factory rather than .run. The matching command
    // below reaches the same view through OpenJournal and OpenPage.
    ui.AddNavigation({.id = "journal.book",
                      .group = group,
                      .caption = "日记账",
                      .icon = "x-office-spreadsheet",
                      .create = [] { return new CViewAcctBook(JournalContext::Current()); },
                      .order = 20});
    ui.AddCommand({.id = "journal.book",
                   .menu = group,
                   .caption = "日记账",
                   .icon = "x-office-spreadsheet",
                   .run = OpenJournal,
                   .statusTip = "现金日记账与银行日记账：录入、过账、冲账、存取款与转账",
                   .order = 15});
    ui.AddCommand({.id = "journal.cashwords",
                   .menu = group,
                   .caption = "出纳类别字",
                   .icon = "format-text-bold",
                   .run = CashWords,
                   .statusTip = "出纳编号所用的类别字",
                   .order = 25});
    ui.AddCommand({.id = "journal.balancecheck",
                   .menu = group,
                   .caption = "总账对账检查",
                   .icon = "view-process-tree",
                   .run = BalanceCheck,
                   .statusTip = "列出与总账凭证不一致的日记账",
                   .order = 35});
}
