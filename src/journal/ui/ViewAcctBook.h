#pragma once

#include "journal/AcctBookRow.h"
#include "journal/JournalContext.h"

#include <QDate>
#include <QList>
#include <QWidget>

class CAcctBookListSource;
class CListView;
class QComboBox;
class QDateEdit;
class QLabel;

// The journal window ("现金日记账" / "银行日记账"): one account over a date range on the shared list view,
// with the opening row, day, month and year totals and the running balance, in local currency or in the
// account's currency. Its commands add, edit, delete, post, reverse, pair, sign and time the entries;
// total rows are never acted on.
class CViewAcctBook : public QWidget {
    Q_OBJECT
public:
    explicit CViewAcctBook(const JournalContext& context, QWidget* parent = nullptr);

    // Shows ACCT from FROM to TO (an invalid range: the account's open period).
    void SetAccount(int acctId, const QDate& from = {}, const QDate& to = {});
    void SetForeign(bool foreign);
    bool Refresh();

    int AcctId() const { return m_acctId; }
    CListView* List() const { return m_list; }
    QLabel* Status() const { return m_status; }
    QString HeadingText() const;
    // The journal rows behind the rows the list shows, in its order.
    QList<AcctBookRowStruct> ShownRows() const;
    // Entry IDs of the selected rows / of every entry row (total rows left out).
    QList<int> SelectedIds() const;
    QList<int> AllIds() const;
    void SelectIds(const QList<int>& ids);

    // The commands (each refreshes the list when something changed).
    void Add(bool exchange = false);
    void Edit();
    void Delete();
    void Post(bool post, bool all);
    void Reverse();
    void CancelReversal();
    void Pair(bool transfer);
    void SetInOut();
    void Sign();
    void CashCount();
    // "制单": the checks, then the ledger (not linked on this workstation).
    void MakeVoucher();
    // "使用导入向导": entries from a CSV or Excel file.
    void Import();
    // "ACCTOUTPUT" for printing and export ("您没有打印与导出的权限。").
    bool MayOutput();

private:
    void BuildCommands();
    void FillAccounts();
    int IdAt(int sourceRow) const;
    bool NeedOne(QList<int>& ids);

    JournalContext m_ctx;
    int m_acctId = 0;
    bool m_columnsSet = false;
    QComboBox* m_acct;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_currency;
    QLabel* m_title;
    QLabel* m_heading;
    QLabel* m_status;
    CListView* m_list;
    CAcctBookListSource* m_source = nullptr; // owned by the list
};
