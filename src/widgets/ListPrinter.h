#pragma once

#include "widgets/ListTable.h"

class QPagedPaintDevice;
class QPainter;

// Prints a list as shown: the title over every page, the header row, the rows with a grid, the "合计" row in
// bold on the last page, and at the foot of every page the footer ("制表人：…") and "第 n 页 共 m 页".
// Columns keep their proportions and are scaled to the page width when wider. A table with a carry row gets
// "过次页" at the foot of every page that goes on and "承前页" at the head of the next; subtotal rows are
// bold on a light grey band.
class CListPrinter {
public:
    explicit CListPrinter(const ListTableStruct& table);
    int PageCount(QPagedPaintDevice& device) const;
    // Draws every page onto DEVICE (a QPrinter, a QPdfWriter); false when the painter could not start.
    bool Print(QPagedPaintDevice& device) const;

private:
    struct Layout;
    struct PageRows {
        int first = 0, end = 0; // the rows of the page; the total row has the index of the row count
    };
    Layout Measure(QPagedPaintDevice& device, QPainter& painter) const;
    QList<PageRows> Paginate(const Layout& layout) const;
    void DrawPage(QPainter& painter, const Layout& layout, const PageRows& rows, int page, int pages) const;
    const ListTableStruct& m_table;
};
