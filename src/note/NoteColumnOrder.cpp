/*
 * Groups rows into list columns in one pass, keyed by (sub-table, column) for sub-table rows and
 * one column per row otherwise. It then sorts the columns and hands each row its column's index as
 * the new order.
 */
#include "note/NoteColumnOrder.h"

#include <algorithm>
#include <climits>

namespace {
struct Column {
    QList<int> ids;
    int place = INT_MAX;      // the lowest order among rows that were there before
    int movedPlace = INT_MAX; // the lowest order among moved rows
    int firstId = INT_MAX;
    int Place() const { return place != INT_MAX ? place : movedPlace; }
};
} // namespace

QHash<int, int> CNoteColumnOrder::Renumber(const QList<Entry>& rows) {
    QList<Column> columns;
    QHash<QPair<QString, QString>, int> bySubTable; // (table, column) -> index into COLUMNS
    for (const Entry& e : rows) {
        int at = -1;
        if (!e.subTableName.isEmpty()) {
            const QPair<QString, QString> key{e.subTableName, e.subTableColName};
            at = bySubTable.value(key, -1);
            if (at < 0) {
                at = int(columns.size());
                bySubTable.insert(key, at);
                columns.append(Column{});
            }
        } else {
            at = int(columns.size());
            columns.append(Column{});
        }
        Column& c = columns[at];
        c.ids << e.id;
        (e.moved ? c.movedPlace : c.place) = std::min(e.moved ? c.movedPlace : c.place, e.order);
        c.firstId = std::min(c.firstId, e.id);
    }
    std::sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) {
        return a.Place() != b.Place() ? a.Place() < b.Place() : a.firstId < b.firstId;
    });
    QHash<int, int> out;
    for (int i = 0; i < columns.size(); ++i)
        for (int id : columns[i].ids)
            out.insert(id, i);
    return out;
}
