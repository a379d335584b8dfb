#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The positions of a user's list columns (ColOrder) after template parts were added, removed or moved
// between sub-table columns: consecutive from 0, no gaps, no repeats, except that the rows of one sub-table
// column share one number, since they show as one list column. The order the user gave the columns stays.
class CNoteColumnOrder {
public:
    struct Entry {
        int id = 0;
        int order = 0; // ColOrder as it stands
        QString subTableName;
        QString subTableColName;
        bool moved = false; // a row of a part just added or moved: it follows its column, it does not lead it
    };

    // The new ColOrder of every row by ID. A row without a sub-table is a column of its own; a sub-table
    // column stands where the rows it had before stand (the lowest of their numbers), a column made only
    // of moved rows where the first of them stands. Columns at one place go by their lowest ID.
    static QHash<int, int> Renumber(const QList<Entry>& rows);
};
