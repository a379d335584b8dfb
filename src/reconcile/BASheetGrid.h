#pragma once

#include "reconcile/BASheet.h"

#include <QList>
#include <QString>
#include <QVariant>

// One cell of the laid-out sheet (rows and columns from 0; row 7 is the spreadsheet's row 8).
struct BASheetCellStruct {
    enum Role { Title, Heading, BlockTitle, Caption, Label, Text, Date, Amount, TotalLabel, Total };
    int row = 0;
    int column = 0;
    int span = 1; // columns taken
    int role = Text;
    QVariant value;  // a text, a QDate or a double
    QString formula; // for the spreadsheet ("SUM(D8:D17)"); the value is its result

    bool IsAmount() const { return role == Amount || role == Total; }
    // The value as shown: amounts with two decimals and separators, dates "yyyy-MM-dd".
    QString Shown() const;
};

// The sheet laid out on ten columns: the title, the heading, the balances, then side by side the journal
// block (A-E: bank balance and its adjustments) and the statement block (F-J: book balance and its
// adjustments), their items from row 8 on (ten rows at least, as the printed form has them, more when there
// are more items), a "合计" row summing every item and the adjusted balances. Screen, print, text and Excel
// all read this one layout.
struct BASheetGridStruct {
    static constexpr int kColumns = 10;
    static constexpr int kFirstItemRow = 7; // the spreadsheet's row 8
    static constexpr int kMinItemRows = 10;

    int rowCount = 0;
    int totalRow = 0;    // the "合计" row
    int adjustedRow = 0; // the "调整后余额" row
    QList<BASheetCellStruct> cells;

    static BASheetGridStruct Of(const BASheetStruct& sheet, const QString& preparer = {});
    // The cell starting at ROW, COLUMN; null when there is none.
    const BASheetCellStruct* At(int row, int column) const;
    // Relative widths of the ten columns (characters).
    static QList<int> Widths();
    // "D8" for row 7, column 3.
    static QString CellName(int row, int column);
};
