/*
 * Writes a laid-out grid to disk. Text builds a row-by-column table of shown strings and joins
 * each row that holds anything with tabs, and WriteText saves that through QSaveFile. WriteXlsx
 * drives libxlsxwriter: it makes one worksheet, creates a fixed set of formats once per workbook
 * and picks one per cell role, sets the column widths from the grid, writes blank framed cells,
 * and then writes every grid cell over them. Both writers narrow the permissions only after the
 * file has been written successfully.
 */
#include "reconcile/BASheetExport.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <xlsxwriter.h>

namespace {

// This is applied to the finished file after it is written, not to a temporary file.
const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// There is one format per cell role. The formats belong to the workbook and are freed when it is
// closed, so they must not outlive the workbook_close call.
struct FormatsStruct {
    lxw_format* title;
    lxw_format* heading;
    lxw_format* block;
    lxw_format* caption;
    lxw_format* label;
    lxw_format* text;
    lxw_format* date;
    lxw_format* amount;
    lxw_format* totalLabel;
    lxw_format* total;
};

// Every table-part format starts from a thin border, so framed cells keep a consistent outline.
lxw_format* bordered(lxw_workbook* book) {
    lxw_format* f = workbook_add_format(book);
    format_set_border(f, LXW_BORDER_THIN);
    return f;
}

// Title, heading and label formats have no border, because they sit above the framed table. The
// heading format keeps the workbook defaults.
FormatsStruct formats(lxw_workbook* book) {
    FormatsStruct f{};
    f.title = workbook_add_format(book);
    format_set_bold(f.title);
    format_set_font_size(f.title, 16);
    format_set_align(f.title, LXW_ALIGN_CENTER);
    f.heading = workbook_add_format(book);
    f.label = workbook_add_format(book);
    format_set_bold(f.label);
    f.block = bordered(book);
    format_set_bold(f.block);
    format_set_align(f.block, LXW_ALIGN_CENTER);
    f.caption = bordered(book);
    format_set_bold(f.caption);
    format_set_align(f.caption, LXW_ALIGN_CENTER);
    f.text = bordered(book);
    f.date = bordered(book);
    format_set_num_format(f.date, "yyyy-mm-dd");
    f.amount = bordered(book);
    format_set_num_format(f.amount, "#,##0.00");
    f.totalLabel = bordered(book);
    format_set_bold(f.totalLabel);
    f.total = bordered(book);
    format_set_bold(f.total);
    format_set_num_format(f.total, "#,##0.00");
    return f;
}

// Text cells, and any role without its own case, fall through to the plain bordered text format.
lxw_format* formatOf(const FormatsStruct& f, int role) {
    switch (role) {
    case BASheetCellStruct::Title:
        return f.title;
    case BASheetCellStruct::Heading:
        return f.heading;
    case BASheetCellStruct::BlockTitle:
        return f.block;
    case BASheetCellStruct::Caption:
        return f.caption;
    case BASheetCellStruct::Label:
        return f.label;
    case BASheetCellStruct::Date:
        return f.date;
    case BASheetCellStruct::Amount:
        return f.amount;
    case BASheetCellStruct::TotalLabel:
        return f.totalLabel;
    case BASheetCellStruct::Total:
        return f.total;
    default:
        return f.text;
    }
}

// The rows of the table part carry a border on every cell, written or not.
bool bordered(const BASheetGridStruct& grid, int row) {
    // The blank framing runs from the first item row through the adjusted balance row. The block
    // title and caption rows above it get their borders from their own formats instead.
    return row >= BASheetGridStruct::kFirstItemRow && row <= grid.adjustedRow;
}

// The checks run in order. A cell that spans columns is always written as merged text, whatever
// its role. Otherwise a formula comes before a plain amount, a valid date comes next, and
// everything else is written as a string.
void writeCell(lxw_worksheet* sheet, const BASheetCellStruct& c, lxw_format* format) {
    const lxw_row_t r = lxw_row_t(c.row);
    const lxw_col_t col = lxw_col_t(c.column);
    if (c.span > 1) {
        // The merge covers columns column through column+span-1. For example, a span of 3 at
        // column 0 merges A to C on that row.
        worksheet_merge_range(sheet, r, col, r, lxw_col_t(c.column + c.span - 1),
                              c.Shown().toUtf8().constData(), format);
        return;
    }
    if (!c.formula.isEmpty()) {
        // The formula is stored with the value already computed as its cached result, so viewers
        // that do not recalculate still show the total.
        worksheet_write_formula_num(sheet, r, col, c.formula.toUtf8().constData(), format,
                                    c.value.toDouble());
    } else if (c.IsAmount()) {
        worksheet_write_number(sheet, r, col, c.value.toDouble(), format);
    } else if (c.role == BASheetCellStruct::Date && c.value.toDate().isValid()) {
        const QDate d = c.value.toDate();
        // The time fields are zero, so the cell holds only the date.
        lxw_datetime dt{d.year(), uint8_t(d.month()), uint8_t(d.day()), 0, 0, 0};
        worksheet_write_datetime(sheet, r, col, &dt, format);
    } else {
        worksheet_write_string(sheet, r, col, c.Shown().toUtf8().constData(), format);
    }
}

} // namespace

QString CBASheetExport::Text(const BASheetGridStruct& grid) {
    // Every row starts as kColumns empty strings, so a cell can be placed at any column without
    // gaps.
    QList<QStringList> rows(grid.rowCount, QStringList(BASheetGridStruct::kColumns, QString()));
    for (const BASheetCellStruct& c : grid.cells) {
        QString text = c.Shown();
        // Tabs and line breaks inside a cell become spaces so one cell cannot split a column or a
        // line.
        text.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
        rows[c.row][c.column] = text;
    }
    QString out;
    // Trailing empty cells are dropped and fully empty rows produce no line at all. For example,
    // the spacer row 3, which has no cells, vanishes from the text.
    for (QStringList& cells : rows) {
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        if (!cells.isEmpty())
            out += cells.join('\t') + '\n';
    }
    return out;
}

bool CBASheetExport::WriteText(const BASheetGridStruct& grid, const QString& path, QString& error) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves any existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    file.write(Text(grid).toUtf8());
    // QSaveFile remembers write errors, so a failed write above also makes commit return false.
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    QFile::setPermissions(path, OwnerOnly);
    return true;
}

bool CBASheetExport::WriteXlsx(const BASheetGridStruct& grid, const QString& path, QString& error) {
    // The path is converted to the local file-system encoding that the C library expects.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) {
        error = QStringLiteral("无法创建文件：%1").arg(path);
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "余额调节表");
    const FormatsStruct f = formats(book);
    // The widths are in character units and are applied column by column. The null format leaves
    // the column style alone.
    const QList<int> widths = BASheetGridStruct::Widths();
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    // Blank cells of the table part first, so that every cell of it is framed.
    for (int r = 0; r < grid.rowCount; ++r) {
        if (!bordered(grid, r))
            continue;
        for (int c = 0; c < BASheetGridStruct::kColumns; ++c)
            worksheet_write_blank(sheet, lxw_row_t(r), lxw_col_t(c), f.text);
    }
    for (const BASheetCellStruct& c : grid.cells)
        writeCell(sheet, c, formatOf(f, c.role));
    // The file is actually produced and the workbook freed only here, so write errors surface only
    // from this call.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        error = QStringLiteral("写入文件失败：%1（%2）").arg(path, QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    QFile::setPermissions(path, OwnerOnly);
    return true;
}
