#pragma once

#include <QList>
#include <QString>

// The rows a print range names: "1,3,5-12" is rows 1, 3 and 5 to 12 (1-based, in the list's order).
// Items are separated by commas, blanks around an item are allowed; an item is a row number above 0 or a
// span a-b with 0 < a < b. A dash at either end of an item, a span that does not increase, 0, a non-number,
// an empty item or a row past the list (when the list's size is given) refuses the whole range.
class CPrintJobRange {
public:
    // The rows in ascending order, each once; false (ROWS empty) when the text is refused. ROWCOUNT < 0
    // accepts any row number.
    static bool Parse(const QString& text, int rowCount, QList<int>& rows);
    // The canonical text of ROWS (ascending, each once): runs of three or more as spans, "1,3,5-7".
    static QString Format(const QList<int>& rows);
};
