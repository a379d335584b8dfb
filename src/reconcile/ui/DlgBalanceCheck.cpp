#include "reconcile/ui/DlgBalanceCheck.h"

#include "widgets/ListColumn.h"
#include "widgets/ListTable.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// Lays out a grid with headings in row 0 from column 1. Rows 1 and 2 hold the journal and the
// OTHER side, each with three amounts formatted as list amounts and right-aligned. The Close
// button spans all four columns of row 3. FigureText reads back a label's text as shown.
CDlgBalanceCheck::CDlgBalanceCheck(const BankBalanceCheckStruct& f, QWidget* parent, const QString& other)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("平衡检查"));
    auto* grid = new QGridLayout(this);
    const QStringList heads{QStringLiteral("收入合计"), QStringLiteral("支出合计"), QStringLiteral("净值")};
    for (int c = 0; c < 3; ++c)
        grid->addWidget(new QLabel(heads[c]), 0, c + 1);
    // values[r][c] follows the grid: r is 0 for the journal and 1 for the other side, and c is
    // receipts, payments, then net.
    const double values[2][3] = {{f.journalIncome, f.journalExpense, f.journalNet},
                                 {f.bankIncome, f.bankExpense, f.bankNet}};
    const QStringList rows{QStringLiteral("企业日记账"), other};
    for (int r = 0; r < 2; ++r) {
        grid->addWidget(new QLabel(rows[r]), r + 1, 0);
        for (int c = 0; c < 3; ++c) {
            m_figures[r][c] = new QLabel(ListCellText(values[r][c], ListAmount));
            m_figures[r][c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(m_figures[r][c], r + 1, c + 1);
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 3, 0, 1, 4);
}

QString CDlgBalanceCheck::FigureText(int row, int column) const {
    return m_figures[row][column]->text();
}
