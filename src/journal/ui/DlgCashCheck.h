#pragma once

#include "journal/JournalContext.h"

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QTableWidget;

// "现金盘点": the pieces counted of each denomination of a cash account on a day, their total, the journal
// balance at the end of that day and the difference. "保存" stores the count.
class CDlgCashCheck : public QDialog {
    Q_OBJECT
public:
    CDlgCashCheck(const JournalContext& context, int acctId, const QDate& date, QWidget* parent = nullptr);
    QTableWidget* Table() const { return m_table; }
    QLabel* Summary() const { return m_summary; }
    // Stores the count; false after a failure (reported).
    bool Save();

private:
    void Load();
    void UpdateTotals();
    double Counted() const;

    JournalContext m_ctx;
    int m_acctId;
    int m_currency = 0;
    QDateEdit* m_date;
    QTableWidget* m_table;
    QLabel* m_summary;
};
