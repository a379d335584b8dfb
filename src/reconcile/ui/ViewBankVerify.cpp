/*
 * Builds the reconciliation window: a filter bar (account, date range, status), two CListView
 * lists that share one column set, and a status line. A change to any filter calls SetAccount,
 * which stores the filter and calls Refresh. Refresh loads both sides through m_lists, hands the
 * rows to the two row sources the lists hold, and reloads the lists. The command actions run a
 * CBankVerifyFlow over the selected IDs and refresh when it reports changes, and every selection
 * change recomputes the count and total in the status line.
 */
#include "reconcile/ui/ViewBankVerify.h"

#include "journal/AcctInfo.h"
#include "journal/JournalAmount.h"
#include "platform/Prompt.h"
#include "reconcile/BankBalanceCheck.h"
#include "reconcile/BankVerifyFlow.h"
#include "reconcile/BankVerifyRowSource.h"
#include "reconcile/ui/DlgBalanceCheck.h"
#include "reconcile/ui/DlgBankVerifyACSetup.h"
#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"
#include "widgets/ui/ListViewSelection.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Builds the column set both lists share. Each column's order is its position when added, so the
// first column is 0 and the hidden ID column is 9, and only amount columns are summed.
ListColumns columns() {
    ListColumns c;
    auto add = [&c](const char* key, const char* caption, int type, int width, bool visible = true) {
        ListColumnStruct col;
        col.key = QString::fromLatin1(key);
        col.caption = QString::fromUtf8(caption);
        col.dataType = type;
        col.width = width;
        col.visible = visible;
        col.order = int(c.size());
        col.sum = type == ListAmount;
        c << col;
    };
    add("AcctDate", "日期", ListDate, 90);
    add("Voucher", "凭证号", ListText, 60);
    add("SettleMode", "结算方式", ListText, 70);
    add("SettleID", "结算号", ListText, 80);
    add("Summary", "摘要", ListText, 160);
    add("Unit", "往来单位", ListText, 100);
    add("Debit", "借方", ListAmount, 90);
    add("Credit", "贷方", ListAmount, 90);
    add("Tick", "勾对", ListText, 40);
    add("ID", "ID", ListCode, 40, false);
    return c;
}

// A list of one side with its title above.
QWidget* side(const QString& title, CListView* list, QLabel** label) {
    // The label is created here and handed back through LABEL, so the caller can retitle it later,
    // as Refresh does with the statement side.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    *label = new QLabel(title);
    (*label)->setAlignment(Qt::AlignCenter);
    QFont f = (*label)->font();
    f.setBold(true);
    (*label)->setFont(f);
    layout->addWidget(*label);
    layout->addWidget(list);
    return box;
}

} // namespace

// askRule defaults to the conditions dialog, which overwrites RULE only when the dialog is
// accepted and otherwise returns false.
CViewBankVerify::CViewBankVerify(const JournalContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_lists(&context.Conn()) {
    askRule = [this](BankAutoRuleStruct& rule) {
        CDlgBankVerify_ACSetup dlg(rule, this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        rule = dlg.Rule();
        return true;
    };
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_acct = new QComboBox;
    m_from = new QDateEdit;
    m_to = new QDateEdit;
    // Both date edits start at their minimum date, 1900-01-01, which shows the special text and
    // stands for an open end; choose maps that date back to an invalid QDate.
    for (QDateEdit* d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setSpecialValueText(QStringLiteral("不限"));
        d->setMinimumDate(QDate(1900, 1, 1));
        d->setDate(d->minimumDate());
    }
    m_state = new QComboBox;
    m_state->addItem(QStringLiteral("未对账"), CBankVerifyList::Unreconciled);
    m_state->addItem(QStringLiteral("已对账"), CBankVerifyList::Reconciled);
    m_state->addItem(QStringLiteral("全部"), CBankVerifyList::All);
    // Index 2 is All, matching the default of m_statusFilter.
    m_state->setCurrentIndex(2);
    bar->addWidget(new QLabel(QStringLiteral("账户")));
    bar->addWidget(m_acct, 1);
    bar->addWidget(new QLabel(QStringLiteral("日期")));
    bar->addWidget(m_from);
    bar->addWidget(new QLabel(QStringLiteral("至")));
    bar->addWidget(m_to);
    bar->addWidget(new QLabel(QStringLiteral("对账状态")));
    bar->addWidget(m_state);
    layout->addLayout(bar);
    m_heading = new QLabel;
    layout->addWidget(m_heading);

    m_journal = new CListView;
    m_statement = new CListView;
    for (CListView* list : {m_journal, m_statement}) {
        list->SetColumns(columns());
        list->Table()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->Table()->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    // The lists take ownership of their row sources; the raw pointers are kept so Refresh can hand
    // them new rows.
    auto journalRows = std::make_unique<CBankVerifyRowSource>();
    m_journalRows = journalRows.get();
    m_journal->SetRowSource(std::move(journalRows));
    auto statementRows = std::make_unique<CBankVerifyRowSource>();
    m_statementRows = statementRows.get();
    m_statement->SetRowSource(std::move(statementRows));
    m_journal->SetTitle(QStringLiteral("银行日记账"));
    auto* split = new QSplitter;
    QLabel* journalTitle = nullptr;
    split->addWidget(side(QStringLiteral("银行日记账"), m_journal, &journalTitle));
    split->addWidget(side(QStringLiteral("银行对账单"), m_statement, &m_statementTitle));
    layout->addWidget(split, 1);
    m_status = new QLabel(CBankVerifyList::SelectionText(0, 0));
    layout->addWidget(m_status);
    // Runs after both lists exist, since each command is added to m_journal.
    BuildCommands();
    // Filling the combo loads nothing: m_acctId stays 0 until a filter signal or SetAccount, and
    // until then Refresh returns false.
    FillAccounts();
    // A selection change on either side recomputes the status line.
    for (CListView* list : {m_journal, m_statement})
        connect(list->Table()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CViewBankVerify::UpdateStatus);
    // Reads all four filters together, so a change to one reloads with the current values of the
    // others.
    const auto choose = [this] {
        const QDate none = m_from->minimumDate();
        SetAccount(m_acct->currentData().toInt(), m_from->date() == none ? QDate() : m_from->date(),
                   m_to->date() == none ? QDate() : m_to->date(), m_state->currentData().toInt());
    };
    // activated fires only on a user's choice, so the setCurrentIndex in SetAccount does not call
    // choose again.
    connect(m_acct, &QComboBox::activated, this, choose);
    connect(m_state, &QComboBox::activated, this, choose);
    connect(m_from, &QDateEdit::editingFinished, this, choose);
    connect(m_to, &QDateEdit::editingFinished, this, choose);
}

void CViewBankVerify::BuildCommands() {
    // Every command goes onto the journal list's commands and calls the matching member with no
    // arguments.
    const auto add = [this](CListView* list, const QString& text, void (CViewBankVerify::*slot)()) {
        auto* a = new QAction(text, this);
        connect(a, &QAction::triggered, this, slot);
        list->AddCommand(a);
    };
    add(m_journal, QStringLiteral("自动"), &CViewBankVerify::Auto);
    add(m_journal, QStringLiteral("手工"), &CViewBankVerify::Manual);
    add(m_journal, QStringLiteral("单边"), &CViewBankVerify::OneSided);
    add(m_journal, QStringLiteral("取消"), &CViewBankVerify::Cancel);
    add(m_journal, QStringLiteral("平衡检查"), &CViewBankVerify::BalanceCheck);
    // A refresh request from either list reloads both, since reconciling touches rows on both
    // sides.
    for (CListView* list : {m_journal, m_statement})
        connect(list, &CListView::RefreshRequested, this, [this] { Refresh(); });
}

void CViewBankVerify::FillAccounts() {
    m_acct->clear();
    // Only bank-type accounts are listed, each with its ID as item data, which SetAccount and
    // choose look up.
    for (const AcctInfoStruct& a : CAcctInfo(&m_ctx.Conn()).ListOfTypes({AcctInfoStruct::Bank}))
        m_acct->addItem(a.acctName, a.id);
}

// The combo is synced only when ACCTID is among the listed accounts; the ID is stored and loaded
// either way. The date edits and the status combo are not updated here.
void CViewBankVerify::SetAccount(int acctId, const QDate& from, const QDate& to, int status) {
    m_acctId = acctId;
    m_fromDate = from;
    m_toDate = to;
    m_statusFilter = status;
    const int index = m_acct->findData(acctId);
    if (index >= 0)
        m_acct->setCurrentIndex(index);
    Refresh();
}

bool CViewBankVerify::Refresh() {
    // With no account chosen (ID 0 or below) nothing is loaded and the lists keep their rows.
    if (m_acctId <= 0)
        return false;
    // On a load failure the message is shown and the lists keep their previous rows and heading.
    if (!m_lists.Load(m_acctId, m_fromDate, m_toDate, m_statusFilter)) {
        Prompt().Message(m_lists.ErrorText(), IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    m_heading->setText(m_lists.Heading() + QStringLiteral("    ") +
                       CBankVerifyList::StatusText(m_statusFilter));
    m_statementTitle->setText(m_lists.StatementTitle());
    m_statement->SetTitle(m_lists.StatementTitle());
    // Rows go to the row sources before the lists refresh, so each list reads the new data.
    m_journalRows->SetRows(m_lists.Journal());
    m_statementRows->SetRows(m_lists.Statement());
    const bool ok = m_journal->Refresh() && m_statement->Refresh();
    // Recomputed after the reload because the sums use the newly loaded rows.
    UpdateStatus();
    return ok;
}

QList<int> CViewBankVerify::SelectedJournal() const {
    return CListViewSelection(*m_journal).SelectedIds();
}

QList<int> CViewBankVerify::SelectedStatement() const {
    return CListViewSelection(*m_statement).SelectedIds();
}

void CViewBankVerify::Select(const QList<int>& journalIds, const QList<int>& statementIds) {
    CListViewSelection(*m_journal).Select(journalIds);
    CListViewSelection(*m_statement).Select(statementIds);
    UpdateStatus();
}

void CViewBankVerify::UpdateStatus() {
    // A row's amount is its debit - credit; the statement's in book sense, as the manual check sums them.
    double total = 0;
    int count = 0;
    // Only rows whose ID is selected count, and selected IDs missing from the loaded rows add
    // nothing. Example: two selected journal rows with amounts 100 and -30 give count 2 and total
    // 70.
    const auto sum = [&](const QList<BankVerifyRowStruct>& rows, const QList<int>& ids, bool statement) {
        for (const BankVerifyRowStruct& r : rows) {
            if (!ids.contains(r.id))
                continue;
            ++count;
            total += statement ? m_lists.Sense().Amount(r.debit, r.credit) : r.Amount();
        }
    };
    sum(m_lists.Journal(), SelectedJournal(), false);
    sum(m_lists.Statement(), SelectedStatement(), true);
    m_status->setText(CBankVerifyList::SelectionText(count, CJournalAmount::Round8(total)));
}

void CViewBankVerify::Manual() {
    // The flow returns how many rows it changed; the lists reload only when that is above zero.
    if (CBankVerifyFlow(m_ctx).Manual(m_acctId, SelectedJournal(), SelectedStatement()) > 0)
        Refresh();
}

void CViewBankVerify::Auto() {
    if (m_acctId <= 0)
        return;
    // The dialog edits a copy, so a cancel leaves m_rule as it was, while an accepted rule is kept
    // for the next run.
    BankAutoRuleStruct rule = m_rule;
    // A null askRule counts as cancelled.
    if (!askRule || !askRule(rule))
        return;
    m_rule = rule;
    // Runs over the current date filter; the lists reload whatever it returns.
    CBankVerifyFlow(m_ctx).Auto(m_acctId, m_fromDate, m_toDate, m_rule);
    Refresh();
}

void CViewBankVerify::OneSided() {
    // Acts only on the selected journal rows.
    if (CBankVerifyFlow(m_ctx).OneSided(SelectedJournal()) > 0)
        Refresh();
}

void CViewBankVerify::Cancel() {
    // The selected IDs of both sides go to the flow as one list.
    if (CBankVerifyFlow(m_ctx).Cancel(SelectedJournal() + SelectedStatement()) > 0)
        Refresh();
}

void CViewBankVerify::BalanceCheck() {
    // Computed from the rows already loaded, so it follows the current account, dates and status
    // filter.
    CDlgBalanceCheck(BankBalanceCheckStruct::Compute(m_lists.Journal(), m_lists.Statement(), m_lists.Sense()),
                     this)
        .exec();
}
