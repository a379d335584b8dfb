/*
 * Prints a ListTableStruct onto a paged device. Measure derives fonts, row height and column
 * widths from the device, Paginate splits the rows plus total row into page ranges, and Print
 * draws each with DrawPage. PageCount runs the same Measure and Paginate without drawing.
 */
#include "widgets/ListPrinter.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

struct CListPrinter::Layout {
    QRect page; // printable area in device pixels
    int rowHeight = 0;
    int titleHeight = 0;
    int footHeight = 0;
    int rowsPerPage = 1;
    QList<int> widths; // per column, scaled to the page
    QFont font, bold, titleFont;
};

CListPrinter::CListPrinter(const ListTableStruct& table) : m_table(table) {}

// A row is 1.5 line heights, the title two lines and the footer two rows. On a page 1000 high with
// rows of 30 and title and footer of 60, the body gets 850, which is 28 rows, less one for the
// total row: 27.
CListPrinter::Layout CListPrinter::Measure(QPagedPaintDevice& device, QPainter& painter) const {
    Layout l;
    l.page = QRect(0, 0, device.width(), device.height());
    l.font = QFont(painter.font());
    l.font.setPointSizeF(9);
    l.bold = l.font;
    l.bold.setBold(true);
    l.titleFont = l.bold;
    l.titleFont.setPointSizeF(15);
    painter.setFont(l.font);
    const QFontMetrics fm(l.font, &device);
    l.rowHeight = int(fm.height() * 1.5);
    l.titleHeight = QFontMetrics(l.titleFont, &device).height() * 2;
    l.footHeight = l.rowHeight * 2;
    // The header and, on the last page, the total row take a row each.
    const int bodyHeight = l.page.height() - l.titleHeight - l.footHeight - l.rowHeight;
    l.rowsPerPage = qMax(1, bodyHeight / l.rowHeight - 1);
    int total = 0;
    for (const ListColumnStruct& c : m_table.columns)
        total += qMax(20, c.width);
    // Widths are taken at 96 dpi and scaled to the device, or squeezed to the page if that
    // overflows. At 600 dpi a total of 1000 needs 6250, so a 4800-wide page gets scale 4.8.
    const double dpiScale = device.logicalDpiX() / 96.0;
    const double scale = total * dpiScale > l.page.width() ? double(l.page.width()) / total : dpiScale;
    for (const ListColumnStruct& c : m_table.columns)
        l.widths << int(qMax(20, c.width) * scale);
    return l;
}

// The total row counts as the row after the last, and the do-while gives one page even when empty.
// With 27 rows per page, 60 rows and a carryRow, the pages hold rows 0–25, 26–50 and 51–59.
QList<CListPrinter::PageRows> CListPrinter::Paginate(const Layout& l) const {
    const int rows = int(m_table.rows.size()) + (m_table.hasTotal ? 1 : 0);
    QList<PageRows> pages;
    int first = 0;
    do {
        // A carried page gives a row to "承前页" at its head and, unless it is the last, one to "过次页".
        int room = l.rowsPerPage - (m_table.carryRow && first > 0 ? 1 : 0);
        if (rows - first > room && m_table.carryRow)
            --room;
        // qMax(1, room) makes each page take at least one row, so the loop ends.
        const int end = qMin(rows, first + qMax(1, room));
        pages.append({first, end});
        first = end;
    } while (first < rows);
    return pages;
}

int CListPrinter::PageCount(QPagedPaintDevice& device) const {
    // The painter is opened because Measure reads font metrics through it.
    QPainter painter(&device);
    const Layout l = Measure(device, painter);
    painter.end();
    return int(Paginate(l).size());
}

bool CListPrinter::Print(QPagedPaintDevice& device) const {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const Layout l = Measure(device, painter);
    const QList<PageRows> pages = Paginate(l);
    for (int page = 0; page < pages.size(); ++page) {
        if (page > 0)
            device.newPage();
        DrawPage(painter, l, pages[page], page, int(pages.size()));
    }
    return painter.end();
}

void CListPrinter::DrawPage(QPainter& painter, const Layout& l, const PageRows& range, int page,
                            int pages) const {
    painter.setFont(l.titleFont);
    painter.drawText(QRect(l.page.left(), l.page.top(), l.page.width(), l.titleHeight), Qt::AlignCenter,
                     m_table.title);
    int y = l.page.top() + l.titleHeight;
    // Draws one boxed cell per column at y, then moves y down a row. Header cells are centred and
    // number columns right-aligned; banded rows are shaded grey first.
    auto drawRow = [&](const QStringList& cells, const QFont& font, bool header, bool banded = false) {
        painter.setFont(font);
        int x = l.page.left();
        for (int c = 0; c < l.widths.size(); ++c) {
            const QRect cell(x, y, l.widths[c], l.rowHeight);
            if (banded)
                painter.fillRect(cell, QColor(242, 242, 242));
            painter.drawRect(cell);
            const bool number = !header && m_table.columns[c].IsNumber();
            const int align =
                (header ? Qt::AlignHCenter : (number ? Qt::AlignRight : Qt::AlignLeft)) | Qt::AlignVCenter;
            painter.drawText(cell.adjusted(3, 0, -3, 0), align, cells.value(c));
            x += l.widths[c];
        }
        y += l.rowHeight;
    };
    auto cellsOf = [this](const QVariantList& row) {
        QStringList cells;
        for (int c = 0; c < m_table.columns.size(); ++c)
            cells << m_table.Text(row.value(c), c);
        return cells;
    };
    QStringList header;
    for (const ListColumnStruct& c : m_table.columns)
        header << c.caption;
    drawRow(header, l.bold, true);
    // The carry-in row follows the header on each page but the first, built from the page's first
    // row index.
    if (m_table.carryRow && page > 0)
        drawRow(cellsOf(m_table.carryRow(range.first, QStringLiteral("承前页"))), l.bold, false);
    const int rows = int(m_table.rows.size());
    for (int r = range.first; r < range.end; ++r) {
        // Index rows, one past the data, is the total row Paginate added.
        const bool total = r == rows;
        const bool subtotal = !total && m_table.StyleOf(r) == ListRowSubtotal;
        drawRow(cellsOf(total ? m_table.total : m_table.rows[r]), total || subtotal ? l.bold : l.font, false,
                subtotal);
    }
    // The carry-out row goes on each page but the last, built from the index the next page starts
    // at.
    if (m_table.carryRow && page + 1 < pages)
        drawRow(cellsOf(m_table.carryRow(range.end, QStringLiteral("过次页"))), l.bold, false);
    painter.setFont(l.font);
    // The footer band is the bottom footHeight that Measure kept clear of rows.
    const QRect foot(l.page.left(), l.page.bottom() - l.footHeight, l.page.width(), l.footHeight);
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, m_table.footer);
    painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                     QString("第 %1 页 共 %2 页").arg(page + 1).arg(pages));
}
