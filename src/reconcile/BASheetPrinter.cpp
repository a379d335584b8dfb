/*
 * Draws a BASheetGridStruct on a paged device. Measure derives fonts, row heights and column edges
 * from the device size and the grid's relative widths, and Paginate splits the grid rows into
 * pages by height. Print measures once and, for each page, draws the block title and caption rows
 * again on every page after the first, then that page's rows through DrawRow, then a page-number
 * foot. Pages exposes the same split without painting.
 */
#include "reconcile/BASheetPrinter.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

// All sizes are in the device's own units, taken from the device passed to Measure.
struct CBASheetPrinter::Layout {
    QRect page;
    int rowHeight = 0;
    int titleHeight = 0;
    int footHeight = 0;
    // There are kColumns+1 edges, so column k runs from x[k] to x[k+1]. A cell with span n ends at
    // x[column+n].
    QList<int> x; // left edge of each column, and the right edge of the last
    QFont font, bold, titleFont;
};

namespace {

bool framed(const BASheetGridStruct& grid, int row) {
    // Framing starts two rows above the items, at the block title row, one row higher than the
    // Excel blank framing.
    return row >= BASheetGridStruct::kFirstItemRow - 2 && row <= grid.adjustedRow;
}

} // namespace

CBASheetPrinter::CBASheetPrinter(const BASheetGridStruct& grid) : m_grid(grid) {}

CBASheetPrinter::Layout CBASheetPrinter::Measure(QPagedPaintDevice& device) const {
    Layout l;
    l.page = QRect(0, 0, device.width(), device.height());
    l.font = QFont();
    l.font.setPointSizeF(9);
    l.bold = l.font;
    l.bold.setBold(true);
    l.titleFont = l.bold;
    l.titleFont.setPointSizeF(15);
    // Rows are 1.6 times the font height, which leaves vertical space around the text.
    l.rowHeight = int(QFontMetrics(l.font, &device).height() * 1.6);
    l.titleHeight = QFontMetrics(l.titleFont, &device).height() * 2;
    l.footHeight = l.rowHeight * 2;
    const QList<int> widths = BASheetGridStruct::Widths();
    int total = 0;
    for (int w : widths)
        total += w;
    int x = l.page.left();
    for (int w : widths) {
        l.x << x;
        // Integer division rounds each width down. For example, on a page 1400 wide a width of 11
        // out of 140 gets 110. The last edge is set to the page's right edge, so the final column
        // takes up the remainder.
        x += l.page.width() * w / total;
    }
    l.x << l.page.left() + l.page.width();
    return l;
}

int CBASheetPrinter::Height(const Layout& l, int row) const {
    // Only row 0, the title, is taller than the others.
    return row == 0 ? l.titleHeight : l.rowHeight;
}

QList<QList<int>> CBASheetPrinter::Paginate(const Layout& l) const {
    // Rows before the items come once, on the first page; later pages start with the block titles and
    // captions again.
    const int repeated = 2 * l.rowHeight;
    // The foot's height is kept free, so no row is placed over the page number.
    const int room = l.page.height() - l.footHeight;
    QList<QList<int>> pages{{}};
    int used = 0;
    for (int row = 0; row < m_grid.rowCount; ++row) {
        const int h = Height(l, row);
        // A break happens only at item rows or later, so the heading rows always stay on page one.
        // A page that is still empty takes its row even if it overflows, which keeps the loop from
        // making empty pages.
        if (used + h > room && row >= BASheetGridStruct::kFirstItemRow && !pages.last().isEmpty()) {
            pages << QList<int>();
            // A new page starts with the block title and caption rows already counted, because
            // Print draws them again there.
            used = repeated;
        }
        pages.last() << row;
        used += h;
    }
    return pages;
}

QList<QList<int>> CBASheetPrinter::Pages(QPagedPaintDevice& device) const {
    return Paginate(Measure(device));
}

void CBASheetPrinter::DrawRow(QPainter& painter, const Layout& l, int row, int y) const {
    const int h = Height(l, row);
    const bool frame = framed(m_grid, row);
    // Every column of a framed row gets its box, written or not; a cell spanning columns gets one box.
    QList<bool> covered(BASheetGridStruct::kColumns, false);
    for (const BASheetCellStruct& c : m_grid.cells) {
        if (c.row != row)
            continue;
        // The box takes the widths of all spanned columns, so a merged cell gets one rectangle and
        // one text area.
        const QRect box(l.x[c.column], y, l.x[c.column + c.span] - l.x[c.column], h);
        for (int k = c.column; k < c.column + c.span; ++k)
            covered[k] = true;
        if (frame)
            painter.drawRect(box);
        // Title, block titles, captions, labels, total labels and totals are drawn bold; the title
        // also gets the larger font.
        const bool strong = c.role == BASheetCellStruct::Title || c.role == BASheetCellStruct::BlockTitle ||
                            c.role == BASheetCellStruct::Caption || c.role == BASheetCellStruct::Label ||
                            c.role == BASheetCellStruct::TotalLabel || c.role == BASheetCellStruct::Total;
        painter.setFont(c.role == BASheetCellStruct::Title ? l.titleFont : strong ? l.bold : l.font);
        int align = Qt::AlignLeft;
        if (c.IsAmount())
            align = Qt::AlignRight;
        else if (c.role == BASheetCellStruct::Title || c.role == BASheetCellStruct::BlockTitle ||
                 c.role == BASheetCellStruct::Caption)
            align = Qt::AlignHCenter;
        // The text is inset by 4 units on each side so it does not touch the frame lines.
        painter.drawText(box.adjusted(4, 0, -4, 0), align | Qt::AlignVCenter, c.Shown());
    }
    if (!frame)
        return;
    // Columns that no cell covered still get an empty box, so framed rows show a full grid.
    for (int k = 0; k < BASheetGridStruct::kColumns; ++k) {
        if (!covered[k])
            painter.drawRect(QRect(l.x[k], y, l.x[k + 1] - l.x[k], h));
    }
}

bool CBASheetPrinter::Print(QPagedPaintDevice& device) const {
    QPainter painter;
    // If the painter cannot start, the function returns false before any page is drawn.
    if (!painter.begin(&device))
        return false;
    const Layout l = Measure(device);
    const QList<QList<int>> pages = Paginate(l);
    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0)
            device.newPage();
        int y = l.page.top();
        if (p > 0) {
            // These are the block title and caption rows, kFirstItemRow-2 and kFirstItemRow-1,
            // which are repeated on every page after the first.
            for (int row : {BASheetGridStruct::kFirstItemRow - 2, BASheetGridStruct::kFirstItemRow - 1}) {
                DrawRow(painter, l, row, y);
                y += Height(l, row);
            }
        }
        for (int row : pages[p]) {
            DrawRow(painter, l, row, y);
            y += Height(l, row);
        }
        painter.setFont(l.font);
        // The foot fills the bottom footHeight of the page, inside the space Paginate kept free.
        const QRect foot(l.page.left(), l.page.bottom() - l.footHeight, l.page.width(), l.footHeight);
        painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("第 %1 页 共 %2 页").arg(p + 1).arg(pages.size()));
    }
    // Ending the painter finishes the device's output, and its result is what Print reports.
    return painter.end();
}
