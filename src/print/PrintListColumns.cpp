/*
 * Maps the user's column properties onto a finished query result, keeping the visible ones in
 * their order and dropping any whose result column is missing or already taken.
 */
#include "print/PrintListColumns.h"

#include <QSet>

namespace PrintListColumns {

QList<PrintListColumnStruct> Of(const QList<CNotePartProInfo::StuPartPro>& props,
                                const PrintQueryResultStruct& result) {
    QList<PrintListColumnStruct> out;
    QSet<int> shown;
    for (const CNotePartProInfo::StuPartPro& p : props) {
        if (!p.isVisible)
            continue;
        int column = -1;
        QString caption = p.partName;
        if (p.isBuiltIn) {
            column = result.Column(p.fldName);
        } else if (p.subTableName.isEmpty()) {
            column = result.Column(p.partName);
        } else {
            caption = p.subTableColName.isEmpty() ? p.partName : p.subTableColName;
            column = result.Column(caption, p.subTableName);
        }
        // Several parts of one sub-table column resolve to the same result column, so only the
        // first visible one is kept.
        if (column < 0 || shown.contains(column))
            continue;
        shown.insert(column);
        out << PrintListColumnStruct{caption, column, p.colWidth, p.id};
    }
    return out;
}

} // namespace PrintListColumns
