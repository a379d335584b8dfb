#pragma once

#include "widgets/ListColumn.h"

#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

// How a row stands out in print and export; a list that says nothing prints every row plain.
enum ListRowStyle { ListRowPlain = 0, ListRowSubtotal = 1 };

// A list as it is shown (visible columns in order, filtered and sorted rows, the "合计" row), handed to the
// printer and the export writers.
struct ListTableStruct {
    QString title;
    QString footer; // "制表人：…"
    ListColumns columns;
    std::vector<QVariantList> rows; // raw values, one per column
    bool hasTotal = false;
    QVariantList total; // raw values; the label column holds the text "合计"
    // When set, a printed list carries its figures across page breaks: a page that goes on ends in the row
    // made for "过次页" and the next page starts with the row made for "承前页". PRINTED is the number of
    // rows printed before the break.
    std::function<QVariantList(int printed, const QString& label)> carryRow;
    // When set, the ListRowStyle of row R of ROWS: a subtotal is bold (in a workbook also on a light fill).
    std::function<int(int row)> rowStyle;
    // Keeps the header row in sight while an exported workbook scrolls.
    bool freezeHeader = false;

    int StyleOf(int row) const { return rowStyle ? rowStyle(row) : ListRowPlain; }

    // The value as the list shows it.
    QString Text(const QVariant& value, int column) const;
};

// The shown text of VALUE in a column of DATA TYPE ("" for NULL): amounts with two decimals and thousands
// separators, dates "yyyy-MM-dd" (date-times "yyyy年MM月dd日 HH:mm:ss") unless FORMAT says otherwise.
QString ListCellText(const QVariant& value, int dataType, const QString& format = {});
// The value as a number or a date-time for sorting, filtering and summing; false for NULL or a text that is
// none of these.
bool ListCellNumber(const QVariant& value, double& number);
bool ListCellDate(const QVariant& value, QDateTime& dateTime);
