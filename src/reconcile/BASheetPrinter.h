#pragma once

#include "reconcile/BASheetGrid.h"

#include <QList>

class QPagedPaintDevice;
class QPainter;

// Prints a laid-out balance adjustment statement: the ten columns scaled to the page width, the table part
// framed, the title larger. When the items do not fit one page, the next page repeats the block titles and
// captions before going on; every page ends with "第 n 页 共 m 页".
class CBASheetPrinter {
public:
    explicit CBASheetPrinter(const BASheetGridStruct& grid);
    // The grid rows of each page, in order (the repeated heading rows not included).
    QList<QList<int>> Pages(QPagedPaintDevice& device) const;
    // False when the painter could not start on DEVICE (a QPrinter, a QPdfWriter).
    bool Print(QPagedPaintDevice& device) const;

private:
    struct Layout;
    Layout Measure(QPagedPaintDevice& device) const;
    QList<QList<int>> Paginate(const Layout& layout) const;
    void DrawRow(QPainter& painter, const Layout& layout, int row, int y) const;
    int Height(const Layout& layout, int row) const;
    const BASheetGridStruct& m_grid;
};
