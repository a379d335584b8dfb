#pragma once

#include "journal/JournalContext.h"

#include <QDialog>

class CListView;
class QComboBox;

// The ledger consistency check: journal entries and the ledger voucher lines they were matched with or made
// into that disagree, for one period and one or every account ("账户", "日期", "出纳", "凭证", "科目",
// "摘要", "借方金额", "贷方金额", "错误原因").
class CDlgAcctBalanceCheck : public QDialog {
    Q_OBJECT
public:
    explicit CDlgAcctBalanceCheck(const JournalContext& context, QWidget* parent = nullptr);
    CListView* List() const { return m_list; }
    QComboBox* PeriodBox() const { return m_period; }
    bool Run();

private:
    JournalContext m_ctx;
    QComboBox* m_period;
    QComboBox* m_acct;
    CListView* m_list;
};
