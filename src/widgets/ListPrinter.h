#pragma once

#include "widgets/ListTable.h"

class QPagedPaintDevice;
class QPainter;

// Prints a list as shown: the title over every page, the header row, the rows with a grid, the "合计" row in
// bold on the last page, and at the foot of every page the footer ("制表人：…") and "第 n 页 共 m 页".
// Columns keep their proportions and are scaled to the page width when wider.
class CListPrinter {
public:
    explicit CListPrinter(const ListTableStruct& table);
    int PageCount(QPagedPaintDevice& device) const;
    // Draws every page onto DEVICE (a QPrinter, a QPdfWriter); false when the painter could not start.
    bool Print(QPagedPaintDevice& device) const;

private:
    struct Layout;
    Layout Measure(QPagedPaintDevice& device, QPainter& painter) const;
    void DrawPage(QPainter& painter, const Layout& layout, int page, int pages) const;
    const ListTableStruct& m_table;
};
