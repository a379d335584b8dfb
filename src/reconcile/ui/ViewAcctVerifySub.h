#pragma once

#include "journal/JournalContext.h"
#include "reconcile/LedgerAutoRule.h"
#include "reconcile/LedgerVerifyList.h"
#include "reconcile/LedgerVerifyScope.h"

#include <QList>
#include <QWidget>
#include <functional>

class CBankVerifyRowSource;
class CListView;
class QAction;
class QLabel;
class QToolBar;

// The detail of the ledger reconciliation for one account: its journal entries on the left, the voucher
// lines of its ledger subject on the right, over a period range, a status and optionally auxiliary items;
// reconciled rows show "√". Commands: "过滤", "刷新", "手工", "自动", "取消", "取消全部", "平衡检查"; the
// status line counts the selected rows of each side, their totals and the difference.
class CViewAcctVerifySub : public QWidget {
    Q_OBJECT
public:
    explicit CViewAcctVerifySub(const JournalContext& context, QWidget* parent = nullptr);

    // Shows SCOPE with STATUS (CLedgerVerifyList::Status); false with the reason said when it cannot.
    bool SetScope(const LedgerVerifyScopeStruct& scope, int status = CLedgerVerifyList::All);
    bool Refresh();

    const LedgerVerifyScopeStruct& Scope() const { return m_scope; }
    const CLedgerVerifyList& Lists() const { return m_lists; }
    CListView* JournalList() const { return m_journal; }
    CListView* VoucherList() const { return m_vouchers; }
    QLabel* Heading() const { return m_heading; }
    QLabel* Status() const { return m_status; }
    QToolBar* Commands() const { return m_commands; }
    QList<int> SelectedJournal() const;
    QList<int> SelectedVouchers() const;
    void Select(const QList<int>& journalIds, const QList<int>& voucherIds);

    void Filter();
    void Manual();
    void Auto();
    void Cancel();
    void CancelAll();
    void BalanceCheck();
    LedgerAutoRuleStruct& Rule() { return m_rule; }
    // Asks the conditions (false when cancelled); tests may replace it.
    std::function<bool(LedgerAutoRuleStruct&)> askRule;
    // Asks the scope and status (false when cancelled); tests may replace it.
    std::function<bool(LedgerVerifyScopeStruct&, int&)> askFilter;

private:
    void BuildCommands();
    void UpdateStatus();

    JournalContext m_ctx;
    CLedgerVerifyList m_lists;
    LedgerVerifyScopeStruct m_scope;
    int m_statusFilter = CLedgerVerifyList::All;
    LedgerAutoRuleStruct m_rule;
    CBankVerifyRowSource* m_journalRows = nullptr;
    CBankVerifyRowSource* m_voucherRows = nullptr;
    CListView* m_journal;
    CListView* m_vouchers;
    QToolBar* m_commands;
    QLabel* m_heading;
    QLabel* m_status;
};
