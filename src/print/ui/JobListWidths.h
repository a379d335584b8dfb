#pragma once

#include "widgets/ListColumn.h"

class QFontMetrics;

// Default column widths of the job lists: wide enough for the caption and for a value of the column's type
// as the list shows it (a date-time in its format whole), never narrower than the lists' usual width.
namespace JobListWidths {
int Fit(const ListColumnStruct& column, const QFontMetrics& values, const QFontMetrics& captions);
void FitAll(ListColumns& columns, const QFontMetrics& values, const QFontMetrics& captions);
} // namespace JobListWidths
