/*
 * Lays a BASheetStruct out as positioned cells that the screen, printer, text and Excel writers
 * all read. GridBuilder appends cells and grows rowCount to cover the lowest row used. Of places
 * the title and headings on rows 0 to 2, the balances on row 4, the block titles and captions on
 * rows 5 and 6, and the items from kFirstItemRow, followed by totals and adjusted balances. The
 * totals and adjusted balances carry both a computed value and a spreadsheet formula built with
 * CellName. totalRow and adjustedRow must be set before Totals and Adjusted, which read them.
 */
#include "reconcile/BASheetGrid.h"

#include "widgets/ListTable.h"

#include <algorithm>

namespace {

constexpr int kBankBlock = 0;     // columns A-E: journal entries, the bank's balance
constexpr int kBookBlock = 5;     // columns F-J: statement lines, the book balance
constexpr int kDebitColumn = 3;   // within a block: D / I
constexpr int kCreditColumn = 4;  // E / J
constexpr int kBalanceRow = 4;    // the spreadsheet's row 5
constexpr int kBlockTitleRow = 5; // row 6
constexpr int kCaptionRow = 6;    // row 7

class GridBuilder {
public:
    explicit GridBuilder(BASheetGridStruct& grid) : m_grid(grid) {}

    // Cells are appended in call order. At returns the first cell found at a position, so a second
    // Put at the same position would never be seen through At.
    void Put(int row, int column, int role, const QVariant& value, int span = 1,
             const QString& formula = {}) {
        BASheetCellStruct c;
        c.row = row;
        c.column = column;
        c.span = span;
        c.role = role;
        c.value = value;
        c.formula = formula;
        m_grid.cells << c;
        // rowCount is one past the highest row used, so a late row such as the preparer line
        // extends it.
        m_grid.rowCount = std::max(m_grid.rowCount, row + 1);
    }

    // Both blocks start at the same first item row and fill downward independently. Items side by
    // side share a row only by position; they are not matched pairs.
    void Items(int block, const QList<BankVerifyRowStruct>& rows) {
        int row = BASheetGridStruct::kFirstItemRow;
        for (const BankVerifyRowStruct& r : rows) {
            Put(row, block, BASheetCellStruct::Date, r.date);
            Put(row, block + 1, BASheetCellStruct::Text, r.settleId);
            Put(row, block + 2, BASheetCellStruct::Text, r.summary);
            // A zero side stays blank, as in the lists.
            if (r.debit != 0)
                Put(row, block + kDebitColumn, BASheetCellStruct::Amount, r.debit);
            if (r.credit != 0)
                Put(row, block + kCreditColumn, BASheetCellStruct::Amount, r.credit);
            ++row;
        }
    }

    void Captions(int block) {
        const char* captions[] = {"日期", "结算号", "摘要", "借方", "贷方"};
        for (int c = 0; c < 5; ++c)
            Put(kCaptionRow, block + c, BASheetCellStruct::Caption, QString::fromUtf8(captions[c]));
    }

    // "合计" with the sums of every item row of the block.
    void Totals(int block, double debit, double credit) {
        // totalRow must already be set by Of, or the totals land on row 0.
        const int t = m_grid.totalRow;
        Put(t, block, BASheetCellStruct::TotalLabel, QStringLiteral("合计"), 3);
        for (const auto& [column, value] :
             {std::pair{kDebitColumn, debit}, std::pair{kCreditColumn, credit}}) {
            const int c = block + column;
            // The range runs from the first item row to the row just above the total, padding rows
            // included. With ten item rows, totalRow is 17 and the bank debit formula becomes
            // SUM(D8:D17). The value is the sheet's own block total, so a reader that skips
            // formulas sees the same figure.
            Put(t, c, BASheetCellStruct::Total, value, 1,
                QStringLiteral("SUM(%1:%2)")
                    .arg(BASheetGridStruct::CellName(BASheetGridStruct::kFirstItemRow, c),
                         BASheetGridStruct::CellName(t - 1, c)));
        }
    }

    // The balance plus the receipts less the payments of the block; ADDS and SUBTRACTS are its columns.
    void Adjusted(int block, double value, int adds, int subtracts) {
        const int t = m_grid.totalRow, a = m_grid.adjustedRow;
        const int at = block + kDebitColumn;
        Put(a, block, BASheetCellStruct::TotalLabel, QStringLiteral("调整后余额"), 3);
        // The adjusted balance sits under the balance in the block's debit column. With totalRow
        // 17, the bank block gets D5+D18-E18.
        Put(a, at, BASheetCellStruct::Total, value, 1,
            QStringLiteral("%1+%2-%3")
                .arg(BASheetGridStruct::CellName(kBalanceRow, at),
                     BASheetGridStruct::CellName(t, block + adds),
                     BASheetGridStruct::CellName(t, block + subtracts)));
    }

private:
    BASheetGridStruct& m_grid;
};

} // namespace

// Amounts and dates go through the list views' formatting so the sheet shows them exactly as the
// lists do. Other values use their plain text.
QString BASheetCellStruct::Shown() const {
    if (IsAmount())
        return ListCellText(value, ListAmount);
    if (role == Date)
        return ListCellText(value, ListDate);
    return value.toString();
}

QString BASheetGridStruct::CellName(int row, int column) {
    // The column becomes a single letter, which covers only columns 0 to 25; the grid uses A to J.
    // For example, row 17, column 4 gives E18.
    return QString(QChar('A' + column)) + QString::number(row + 1);
}

QList<int> BASheetGridStruct::Widths() {
    // There are ten entries, one per kColumns column, and both blocks use the same five widths.
    // They add up to 140, which the printer uses to scale them.
    return {11, 10, 18, 13, 13, 11, 10, 18, 13, 13};
}

// The search is linear and matches only the column where a cell starts, so a column inside a
// merged span returns null.
const BASheetCellStruct* BASheetGridStruct::At(int row, int column) const {
    for (const BASheetCellStruct& c : cells) {
        if (c.row == row && c.column == column)
            return &c;
    }
    return nullptr;
}

BASheetGridStruct BASheetGridStruct::Of(const BASheetStruct& sheet, const QString& preparer) {
    BASheetGridStruct grid;
    GridBuilder b(grid);
    b.Put(0, 0, BASheetCellStruct::Title, BASheetStruct::Title(), kColumns);
    // The account text takes columns A to F and the currency text takes the remaining G to J, both
    // on row 1.
    b.Put(1, 0, BASheetCellStruct::Heading, sheet.accountText, 6);
    b.Put(1, 6, BASheetCellStruct::Heading, sheet.currencyText, 4);
    b.Put(2, 0, BASheetCellStruct::Heading, sheet.cutoffText, kColumns);

    b.Put(kBalanceRow, kBankBlock, BASheetCellStruct::Label, QStringLiteral("银行账面存款余额"), 3);
    b.Put(kBalanceRow, kBankBlock + kDebitColumn, BASheetCellStruct::Total, sheet.figures.bankBalance);
    b.Put(kBalanceRow, kBookBlock, BASheetCellStruct::Label, QStringLiteral("企业账面存款余额"), 3);
    b.Put(kBalanceRow, kBookBlock + kDebitColumn, BASheetCellStruct::Total, sheet.figures.bookBalance);

    b.Put(kBlockTitleRow, kBankBlock, BASheetCellStruct::BlockTitle, sheet.JournalBlockTitle(), 5);
    b.Put(kBlockTitleRow, kBookBlock, BASheetCellStruct::BlockTitle, sheet.StatementBlockTitle(), 5);
    b.Captions(kBankBlock);
    b.Captions(kBookBlock);
    b.Items(kBankBlock, sheet.journal);
    b.Items(kBookBlock, sheet.statement);

    // The item area is the longer of the two lists, but never less than kMinItemRows. For example,
    // 3 journal entries and 14 statement lines give 14 rows, so totalRow is 21 and adjustedRow is
    // 22.
    const int items = std::max<int>({kMinItemRows, int(sheet.journal.size()), int(sheet.statement.size())});
    grid.totalRow = kFirstItemRow + items;
    grid.adjustedRow = grid.totalRow + 1;
    b.Totals(kBankBlock, sheet.JournalDebit(), sheet.JournalCredit());
    b.Totals(kBookBlock, sheet.StatementDebit(), sheet.StatementCredit());
    // Entries the bank has not yet seen move the bank's balance as they move the journal's. A statement
    // line moves the book by its receipt less its payment, which are exchanged under a credit side.
    b.Adjusted(kBankBlock, sheet.figures.bankAdjusted, kDebitColumn, kCreditColumn);
    if (sheet.creditSide)
        b.Adjusted(kBookBlock, sheet.figures.bookAdjusted, kCreditColumn, kDebitColumn);
    else
        b.Adjusted(kBookBlock, sheet.figures.bookAdjusted, kDebitColumn, kCreditColumn);
    // The preparer line goes two rows below the adjusted balances, leaving one blank row. It lies
    // outside the framed range and is skipped when the preparer is empty.
    if (!preparer.isEmpty())
        b.Put(grid.adjustedRow + 2, 0, BASheetCellStruct::Heading, QStringLiteral("制表人：") + preparer, 5);
    return grid;
}
