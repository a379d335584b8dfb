/*
 * Reads the first worksheet of an old-format Excel workbook through libfreexl into rows of text.
 * ReadFile opens the file, selects sheet 0, and refuses sheets past the size limits before reading
 * any cell. It then reads every cell row by row through cellText, and the Handle closes the
 * workbook on each return.
 */
#include "reconcile/BankBillXlsReader.h"

#include <QByteArray>
#include <QFile>

#include <freexl.h>

namespace {

// Cells beyond these are not a bank statement: refused rather than read.
constexpr unsigned kMaxRows = 200000;
constexpr unsigned short kMaxColumns = 256;

QString cellText(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: {
        // Plain decimals (no exponent), trailing zeros dropped: "1200.5", "46086".
        QString t = QString::number(cell.value.double_value, 'f', 6);
        // Formatted with six decimals, so digits past the sixth are rounded away; this loop and
        // the check below turn "1200.500000" into "1200.5" and "46086.000000" into "46086".
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        return t;
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    // Empty cells and any other cell type read as blank text.
    default:
        return {};
    }
}

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Closes the workbook on every way out.
struct Handle {
    const void* xls = nullptr;
    ~Handle() {
        if (xls)
            freexl_close(xls);
    }
};

} // namespace

bool CBankBillXlsReader::Looks(const QByteArray& bytes) {
    return bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"));
}

// A cell that cannot be read fails the whole file, leaving in ROWS the rows read before it.
bool CBankBillXlsReader::ReadFile(const QString& path, QList<QStringList>& rows, QString* error) {
    rows.clear();
    Handle h;
    // QFile::encodeName gives the path in the local 8-bit form the C library takes.
    const QByteArray local = QFile::encodeName(path);
    if (freexl_open(local.constData(), &h.xls) != FREEXL_OK)
        return fail(error, QStringLiteral("无法读取Excel文件“%1”。").arg(path));
    unsigned sheets = 0;
    if (freexl_get_info(h.xls, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
        freexl_select_active_worksheet(h.xls, 0) != FREEXL_OK)
        return fail(error, QStringLiteral("Excel文件“%1”中没有工作表。").arg(path));
    unsigned rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_worksheet_dimensions(h.xls, &rowCount, &columnCount) != FREEXL_OK)
        return fail(error, QStringLiteral("无法读取Excel文件“%1”。").arg(path));
    if (rowCount > kMaxRows || columnCount > kMaxColumns)
        return fail(error, QStringLiteral("文件“%1”太大。").arg(path));
    for (unsigned r = 0; r < rowCount; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(h.xls, r, c, &cell) != FREEXL_OK)
                return fail(error, QStringLiteral("无法读取Excel文件“%1”。").arg(path));
            row << cellText(cell);
        }
        rows << row;
    }
    return true;
}
