#pragma once

#include "journal/JournalContext.h"

#include <QDate>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class CBankBillListSource;
class CGuardedListOutput;
class CListView;
class QComboBox;
class QLabel;
struct AcctBookStruct;

// The statement window ("银行对账单"): one account's lines with "期初余额", the running balance on the
// statement's side and "合计", and the commands to add, edit, delete, import, reverse and cancel a reversal.
class CViewBankBill : public QWidget {
    Q_OBJECT
public:
    explicit CViewBankBill(const JournalContext& context, QWidget* parent = nullptr);
    ~CViewBankBill() override;

    void SetAccount(int acctId, const QDate& from = {}, const QDate& to = {});
    bool Refresh();

    CListView* List() const { return m_list; }
    QLabel* Heading() const { return m_heading; }
    QList<int> SelectedIds() const;
    void SelectIds(const QList<int>& ids);

    void Add();
    void Edit();
    void Delete();
    void Import();
    void Reverse();
    void CancelReversal();
    // Fills LINE in the line editor (false when cancelled); tests may replace it.
    std::function<bool(AcctBookStruct& line)> editLine;
    // Print, preview and export take "ACCTOUTPUT" on the account ("您没有打印与导出的权限。").
    CGuardedListOutput* Output() const { return m_output.get(); }

private:
    void BuildCommands();
    int IdAt(int sourceRow) const;
    bool MayOutput();

    JournalContext m_ctx;
    CBankBillListSource* m_rows = nullptr;
    CListView* m_list;
    QComboBox* m_acct;
    QLabel* m_heading;
    int m_acctId = 0;
    QDate m_from, m_to;
    std::unique_ptr<CGuardedListOutput> m_output;
};
