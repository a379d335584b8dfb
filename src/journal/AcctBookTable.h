#pragma once

#include "journal/AcctBookRow.h"
#include "widgets/ListTable.h"

#include <QList>

// What a journal adds to the table the printer and the export writers take: its day, month and year totals
// stand out, the header stays in sight in a workbook, and a printed journal carries the month's sums and
// the balance across page breaks ("过次页"/"承前页"). The window and the command line both go through here.
class CAcctBookTable {
public:
    // ROWS are the journal rows behind TABLE's rows, one each, in the same order; the carry rows are made
    // for TABLE's columns by their keys. False, leaving TABLE as it was, when the counts differ.
    static bool Mark(ListTableStruct& table, const QList<AcctBookRowStruct>& rows, bool foreign);
    // The cells of ROW for COLUMNS by their keys, as the journal window shows them.
    static QVariantList Cells(const AcctBookRowStruct& row, const QList<int>& fields, bool foreign);
    static QList<int> Fields(const ListColumns& columns);
};
