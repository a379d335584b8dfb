#pragma once

#include "journal/JournalContext.h"
#include "reconcile/BankAutoRule.h"
#include "reconcile/BankVerifyList.h"

#include <QDate>
#include <QList>
#include <QWidget>
#include <functional>

class CBankVerifyRowSource;
class CListView;
class QComboBox;
class QDateEdit;
class QLabel;

// The reconciliation window ("银行对账"): the bank journal on the left and the statement on the right over
// one account, a date range and a status; reconciled rows show "√". The selected rows of both lists are
// what the manual, one-sided and cancel commands act on; the status line counts them and their total.
class CViewBankVerify : public QWidget {
    Q_OBJECT
public:
    explicit CViewBankVerify(const JournalContext& context, QWidget* parent = nullptr);

    // Shows ACCT over FROM..TO (invalid ends open) with STATUS (CBankVerifyList::Status).
    void SetAccount(int acctId, const QDate& from = {}, const QDate& to = {},
                    int status = CBankVerifyList::All);
    bool Refresh();

    CListView* JournalList() const { return m_journal; }
    CListView* StatementList() const { return m_statement; }
    QLabel* Status() const { return m_status; }
    QLabel* Heading() const { return m_heading; }
    const CBankVerifyList& Lists() const { return m_lists; }
    // The IDs of the selected rows of each list.
    QList<int> SelectedJournal() const;
    QList<int> SelectedStatement() const;
    void Select(const QList<int>& journalIds, const QList<int>& statementIds);

    // The commands; each refreshes the lists when something changed.
    void Manual();
    void Auto();
    void OneSided();
    void Cancel();
    void BalanceCheck();
    // The conditions the next automatic run starts from (kept while the window is open).
    BankAutoRuleStruct& Rule() { return m_rule; }
    // Asks the conditions (false when cancelled); tests may replace it.
    std::function<bool(BankAutoRuleStruct&)> askRule;

private:
    void BuildCommands();
    void FillAccounts();
    void UpdateStatus();

    JournalContext m_ctx;
    CBankVerifyList m_lists;
    CBankVerifyRowSource* m_journalRows = nullptr;
    CBankVerifyRowSource* m_statementRows = nullptr;
    CListView* m_journal;
    CListView* m_statement;
    QComboBox* m_acct;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_state;
    QLabel* m_heading;
    QLabel* m_statementTitle;
    QLabel* m_status;
    int m_acctId = 0;
    QDate m_fromDate, m_toDate;
    int m_statusFilter = CBankVerifyList::All;
    BankAutoRuleStruct m_rule;
};
