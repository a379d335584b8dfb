#pragma once

#include "reconcile/BankBalanceCheck.h"

#include <QDialog>

class QLabel;

// "平衡检查": receipts, payments and net of the journal and of the other side over the rows listed.
class CDlgBalanceCheck : public QDialog {
    Q_OBJECT
public:
    // OTHER names the second row: the statement, or the ledger's voucher lines.
    explicit CDlgBalanceCheck(const BankBalanceCheckStruct& figures, QWidget* parent = nullptr,
                              const QString& other = QStringLiteral("银行对账单"));
    // The shown text of figure ROW (0 journal, 1 statement), COLUMN (0 receipts, 1 payments, 2 net).
    QString FigureText(int row, int column) const;

private:
    QLabel* m_figures[2][3];
};
