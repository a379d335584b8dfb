#pragma once

#include <QList>
#include <QString>

// Data types of a list column, as the note parts and the column settings of the lists store them.
enum ListDataType {
    ListText = 0,
    ListCode = 1,
    ListDate = 2,
    ListDigits = 3,
    ListAmount = 4,
    ListDateTime = 5
};

// One column of a list, set by the user: caption, width, position, visibility, summing, sorting and filter
// (the same settings the note lists keep per note, list and user).
struct ListColumnStruct {
    QString key{};     // the row source's field
    QString caption{}; // header text
    int dataType = ListText;
    int width = 100;
    int order = 0; // position among the columns, lower first
    bool visible = true;
    bool sum = false;    // summed in the "合计" row (numbers and amounts only)
    bool filter = false; // offered in the filter
    int sortType = 0;    // 0 none, 1 ascending, 2 descending
    int sort = 0;        // sort priority among the sorted columns, lower first
    QString filter1{};   // text: the part to contain; numbers and dates: lower bound
    QString filter2{};   // numbers and dates: upper bound
    QString format{};    // dates: a QDateTime format; empty for the type's default
    // Summing: when set, the key of a column that groups rows (a record shown over several rows); a value
    // is counted once per group, since it repeats on each of its rows.
    QString sumOncePer{};

    bool IsNumber() const { return dataType == ListCode || dataType == ListDigits || dataType == ListAmount; }
    bool IsDate() const { return dataType == ListDate || dataType == ListDateTime; }
};

using ListColumns = QList<ListColumnStruct>;
