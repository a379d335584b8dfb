#pragma once

#include "reconcile/BASheetGrid.h"

#include <QString>

// Writes a laid-out balance adjustment statement: as tab-separated text (one line per row that holds
// anything, cells at their columns) or as an Excel workbook in the sheet's own layout (items from row 8,
// the totals and adjusted balances as formulas over every item row, merged title and block cells). Files are
// readable by their owner only. False with ERROR when the file could not be written.
class CBASheetExport {
public:
    static QString Text(const BASheetGridStruct& grid);
    static bool WriteText(const BASheetGridStruct& grid, const QString& path, QString& error);
    static bool WriteXlsx(const BASheetGridStruct& grid, const QString& path, QString& error);
};
