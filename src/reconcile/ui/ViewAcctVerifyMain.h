#pragma once

#include "journal/JournalContext.h"
#include "reconcile/LedgerVerifySummary.h"

#include <QList>
#include <QWidget>

class CLedgerSummarySource;
class CListView;
class QComboBox;
class QLabel;

// "总账对账表": each cashier account bound to a ledger subject over a period range with its journal amount,
// the difference from the ledger and "平"/"不平". Opening a row asks for the account's detail.
class CViewAcctVerifyMain : public QWidget {
    Q_OBJECT
public:
    explicit CViewAcctVerifyMain(const JournalContext& context, QWidget* parent = nullptr);

    // Shows FROM..TO; false with the reason said when the range cannot be read or computed.
    bool SetPeriods(int from, int to);
    bool Refresh();
    int PeriodFrom() const;
    int PeriodTo() const;

    CListView* List() const { return m_list; }
    QLabel* Status() const { return m_status; }
    const QList<LedgerVerifySummaryRowStruct>& Rows() const { return m_rows; }
    // Asks for the detail of the selected account ("请选择账户。" with none).
    void OpenSelected();

signals:
    void OpenAccount(int acctId, int periodFrom, int periodTo);

private:
    JournalContext m_ctx;
    QList<LedgerVerifySummaryRowStruct> m_rows;
    CLedgerSummarySource* m_source = nullptr;
    CListView* m_list;
    QComboBox* m_from;
    QComboBox* m_to;
    QLabel* m_heading;
    QLabel* m_status;
};
