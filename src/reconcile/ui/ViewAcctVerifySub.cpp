/*
 * Builds the two-sided reconciliation detail for one account. A CLedgerVerifyList loaded for the
 * stored scope and status filter supplies the journal rows and the voucher rows, and Refresh
 * copies them into two CBankVerifyRowSource objects owned by the two list views, then recomputes
 * the status line. Manual, Cancel and CancelAll pass the scope's account and the selected ids of
 * both sides to a new CLedgerVerifyFlow, and reload only when it returns a positive count. The
 * scope, the status filter and the last accepted auto rule persist between commands, and the
 * askRule and askFilter hooks sit between each command and its dialog.
 */
#include "reconcile/ui/ViewAcctVerifySub.h"

#include "journal/JournalAmount.h"
#include "platform/Prompt.h"
#include "reconcile/BankBalanceCheck.h"
#include "reconcile/BankVerifyRowSource.h"
#include "reconcile/LedgerVerifyFlow.h"
#include "reconcile/ui/DlgAcctVerifyACSetup.h"
#include "reconcile/ui/DlgAcctVerifyFilter.h"
#include "reconcile/ui/DlgBalanceCheck.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"
#include "widgets/ui/ListViewSelection.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Builds the nine columns used by both sides; only the date caption depends on VOUCHER, the order
// follows insertion, and the ID column is added hidden.
ListColumns columns(bool voucher) {
    ListColumns c;
    auto add = [&c](const char* key, const char* caption, int type, int width, bool visible = true) {
        ListColumnStruct col;
        col.key = QString::fromLatin1(key);
        col.caption = QString::fromUtf8(caption);
        col.dataType = type;
        col.width = width;
        col.visible = visible;
        col.order = int(c.size());
        // Only the two ListAmount columns, 借方 and 贷方, get a column sum.
        col.sum = type == ListAmount;
        c << col;
    };
    add("AcctDate", voucher ? "凭证日期" : "日期", ListDate, 90);
    add("Voucher", "凭证号", ListText, 60);
    add("SettleMode", "结算方式", ListText, 70);
    add("SettleID", "结算号", ListText, 80);
    add("Summary", "摘要", ListText, 160);
    add("Debit", "借方", ListAmount, 90);
    add("Credit", "贷方", ListAmount, 90);
    add("Tick", "勾对", ListText, 40);
    add("ID", "ID", ListCode, 40, false);
    return c;
}

// Places LIST under a bold, centred caption, with zero margins around the pair.
QWidget* side(const QString& title, CListView* list) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    layout->addWidget(label);
    layout->addWidget(list);
    return box;
}

} // namespace

CViewAcctVerifySub::CViewAcctVerifySub(const JournalContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_lists(&context.Conn(), context.year) {
    // The default hooks open their dialogs modally and write the results back only on acceptance,
    // so a cancelled dialog leaves the caller's rule, scope and status as they were.
    askRule = [this](LedgerAutoRuleStruct& rule) {
        CDlgAcctVerify_ACSetup dlg(rule, this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        rule = dlg.Rule();
        return true;
    };
    askFilter = [this](LedgerVerifyScopeStruct& scope, int& status) {
        CDlgAcctVerifyFilter dlg(m_ctx.Conn(), scope, status, this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        scope = dlg.Scope();
        status = dlg.Status();
        return true;
    };
    auto* layout = new QVBoxLayout(this);
    m_commands = new QToolBar;
    m_commands->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_commands);
    m_heading = new QLabel;
    layout->addWidget(m_heading);
    m_journal = new CListView;
    m_vouchers = new CListView;
    // The raw pointers are kept before ownership moves into the list views, because Refresh has to
    // push new rows into the sources after the views own them.
    auto journalRows = std::make_unique<CBankVerifyRowSource>();
    m_journalRows = journalRows.get();
    auto voucherRows = std::make_unique<CBankVerifyRowSource>();
    m_voucherRows = voucherRows.get();
    m_journal->SetColumns(columns(false));
    m_vouchers->SetColumns(columns(true));
    m_journal->SetRowSource(std::move(journalRows));
    m_vouchers->SetRowSource(std::move(voucherRows));
    m_journal->SetTitle(QStringLiteral("出纳日记账"));
    m_vouchers->SetTitle(QStringLiteral("总账凭证"));
    for (CListView* list : {m_journal, m_vouchers}) {
        // Extended row selection lets several entries on each side be picked for Manual and
        // Cancel.
        list->Table()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->Table()->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The window's own commands take their place.
        list->HideCommonCommand(QStringLiteral("list.filter"));
        list->HideCommonCommand(QStringLiteral("list.refresh"));
    }
    auto* split = new QSplitter;
    split->addWidget(side(QStringLiteral("出纳日记账"), m_journal));
    split->addWidget(side(QStringLiteral("总账凭证"), m_vouchers));
    layout->addWidget(split, 1);
    // Zero counts and totals until the first load.
    m_status = new QLabel(CLedgerVerifyList::SelectionText(0, 0, 0, 0));
    layout->addWidget(m_status);
    BuildCommands();
    // A selection change on either side recomputes the status line.
    for (CListView* list : {m_journal, m_vouchers})
        connect(list->Table()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CViewAcctVerifySub::UpdateStatus);
}

void CViewAcctVerifySub::BuildCommands() {
    // The helper takes only void member functions, so 刷新, whose Refresh returns bool, is added
    // through a lambda.
    const auto add = [this](const QString& text, void (CViewAcctVerifySub::*slot)()) {
        QAction* a = m_commands->addAction(text);
        connect(a, &QAction::triggered, this, slot);
    };
    add(QStringLiteral("过滤"), &CViewAcctVerifySub::Filter);
    m_commands->addAction(QStringLiteral("刷新"), this, [this] { Refresh(); });
    add(QStringLiteral("手工"), &CViewAcctVerifySub::Manual);
    add(QStringLiteral("自动"), &CViewAcctVerifySub::Auto);
    add(QStringLiteral("取消"), &CViewAcctVerifySub::Cancel);
    add(QStringLiteral("取消全部"), &CViewAcctVerifySub::CancelAll);
    add(QStringLiteral("平衡检查"), &CViewAcctVerifySub::BalanceCheck);
}

// The scope and status are stored before loading, so they remain in place even when the load fails
// and a later 刷新 retries with them.
bool CViewAcctVerifySub::SetScope(const LedgerVerifyScopeStruct& scope, int status) {
    m_scope = scope;
    m_statusFilter = status;
    return Refresh();
}

bool CViewAcctVerifySub::Refresh() {
    // On a failed load the warning is shown and the views keep their previous rows and heading.
    if (!m_lists.Load(m_scope, m_statusFilter)) {
        Prompt().Message(m_lists.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Warning);
        return false;
    }
    m_heading->setText(m_lists.Heading());
    m_journalRows->SetRows(m_lists.Journal());
    m_voucherRows->SetRows(m_lists.Vouchers());
    // Because of the &&, the voucher view is not refreshed when the journal view's refresh fails;
    // the status line is recomputed either way.
    const bool ok = m_journal->Refresh() && m_vouchers->Refresh();
    UpdateStatus();
    return ok;
}

QList<int> CViewAcctVerifySub::SelectedJournal() const {
    return CListViewSelection(*m_journal).SelectedIds();
}

QList<int> CViewAcctVerifySub::SelectedVouchers() const {
    return CListViewSelection(*m_vouchers).SelectedIds();
}

void CViewAcctVerifySub::Select(const QList<int>& journalIds, const QList<int>& voucherIds) {
    CListViewSelection(*m_journal).Select(journalIds);
    CListViewSelection(*m_vouchers).Select(voucherIds);
    UpdateStatus();
}

void CViewAcctVerifySub::UpdateStatus() {
    // For each side, counts the loaded rows whose id is among the selected ids and sums their
    // Amount, rounding the total with Round8. Example: selected journal rows of 100.10 and 50.05
    // give a count of 2 and a total of 150.15; a selected id that is not among the loaded rows
    // adds nothing.
    const auto sum = [](const QList<BankVerifyRowStruct>& rows, const QList<int>& ids, int& count) {
        double total = 0;
        for (const BankVerifyRowStruct& r : rows)
            if (ids.contains(r.id)) {
                ++count;
                total += r.Amount();
            }
        return CJournalAmount::Round8(total);
    };
    int journalCount = 0, voucherCount = 0;
    const double journal = sum(m_lists.Journal(), SelectedJournal(), journalCount);
    const double vouchers = sum(m_lists.Vouchers(), SelectedVouchers(), voucherCount);
    m_status->setText(CLedgerVerifyList::SelectionText(journalCount, journal, voucherCount, vouchers));
}

void CViewAcctVerifySub::Filter() {
    // The dialog edits copies, so a missing hook or a cancelled dialog leaves m_scope and
    // m_statusFilter unchanged; only on acceptance does SetScope store and reload.
    LedgerVerifyScopeStruct scope = m_scope;
    int status = m_statusFilter;
    if (askFilter && askFilter(scope, status))
        SetScope(scope, status);
}

void CViewAcctVerifySub::Manual() {
    // The flow receives both selections together; the view reloads only when the result is
    // positive.
    if (CLedgerVerifyFlow(m_ctx).Manual(m_scope.acctId, SelectedJournal(), SelectedVouchers()) > 0)
        Refresh();
}

void CViewAcctVerifySub::Auto() {
    CLedgerVerifyFlow flow(m_ctx);
    // The permission check comes before the conditions dialog, so a refused account never shows
    // it.
    if (!flow.MayReconcile(m_scope.acctId))
        return;
    // The dialog starts from the last accepted rule, and m_rule is replaced only on acceptance, so
    // the next 自动 opens with these conditions.
    LedgerAutoRuleStruct rule = m_rule;
    if (!askRule || !askRule(rule))
        return;
    m_rule = rule;
    flow.Auto(m_scope, m_rule);
    // Refresh runs whatever flow.Auto returns.
    Refresh();
}

void CViewAcctVerifySub::Cancel() {
    if (CLedgerVerifyFlow(m_ctx).Cancel(m_scope.acctId, SelectedJournal(), SelectedVouchers()) > 0)
        Refresh();
}

void CViewAcctVerifySub::CancelAll() {
    // Works on the whole scope rather than on the selection.
    if (CLedgerVerifyFlow(m_ctx).CancelAll(m_scope) > 0)
        Refresh();
}

void CViewAcctVerifySub::BalanceCheck() {
    // The ledger's voucher lines read in the journal's sense: debits are receipts.
    CDlgBalanceCheck(
        BankBalanceCheckStruct::Compute(m_lists.Journal(), m_lists.Vouchers(), CBankBillSense(false)), this,
        QStringLiteral("总账凭证"))
        .exec();
}
