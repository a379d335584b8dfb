#pragma once

#include "journal/JournalContext.h"

#include <QDialog>

class QTableWidget;

// The period editor: "期数", "起始日期", "截至日期" of the account set's year with "按自然月设置",
// "增加一天", "减少一天" and "向下调整所有月份" on the selected period.
class CDlgAcctPeriodEdit : public QDialog {
    Q_OBJECT
public:
    CDlgAcctPeriodEdit(const JournalContext& context, const QString& accountSetName,
                       QWidget* parent = nullptr);
    QTableWidget* Table() const { return m_table; }
    void Reload();
    void MoveEnd(int days);
    void AdjustFollowing();
    void Natural();

private:
    int SelectedPeriod() const; // 1 to 12; 0 with a message when none is selected
    JournalContext m_ctx;
    QTableWidget* m_table;
};
