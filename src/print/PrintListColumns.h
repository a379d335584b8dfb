#pragma once

#include "note/NotePartProInfo.h"
#include "print/PrintQueryTypes.h"

// A column of the record list as the user arranged it: caption, width and the result column it shows.
struct PrintListColumnStruct {
    QString caption;
    int column = -1; // index into the result's columns
    int width = 100;
    int propId = 0; // the CN_NotePartProperty row
};

namespace PrintListColumns {
// The user's visible columns in their order; the parts of one sub-table column show once.
QList<PrintListColumnStruct> Of(const QList<CNotePartProInfo::StuPartPro>& props,
                                const PrintQueryResultStruct& result);
} // namespace PrintListColumns
