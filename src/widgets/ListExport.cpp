/*
 * Saves a ListTableStruct to a file as tab-separated text, an HTML table or an xlsx workbook.
 * KindOf picks the kind from the file suffix and Write dispatches on it. Text and HTML are built
 * as one string in memory and written through saveText, which uses QSaveFile. The workbook is
 * written through libxlsxwriter. Each writer puts the title, header, rows, total row and footer in
 * that order, and takes each cell's text from the table's Text for its column. After a successful
 * write the file is narrowed to owner read and write.
 */
#include "widgets/ListExport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <xlsxwriter.h>

namespace {
// Excel keeps 15 significant digits, so a longer digit string (an account number) or one with leading zeros
// goes in as text: as a number it would come out changed. Amounts are never that long.
bool fitsExcelNumber(const QVariant& value, int dataType) {
    // Amount columns and values that are not strings pass straight through; only strings are
    // checked. For example, "1234567890123456" has 16 digits and stays text.
    if (dataType == ListAmount || value.typeId() != QMetaType::QString)
        return true;
    const QString text = value.toString().trimmed();
    int digits = 0;
    for (const QChar ch : text)
        digits += ch.isDigit() ? 1 : 0;
    // A zero followed by a digit counts as a leading zero: "007" stays text, while "0" and "0.5"
    // can still go in as numbers.
    const bool leadingZero = text.size() > 1 && text.startsWith('0') && text[1].isDigit();
    return digits <= 15 && !leadingZero;
}

const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool saveText(const QString& path, const QString& text, QString& error) {
    // QSaveFile writes a temporary file and swaps it in at commit, so an earlier file under this
    // path survives a failed export.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    file.write(text.toUtf8());
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    // Set after commit, since only then does the finished file sit under this path.
    QFile::setPermissions(path, OwnerOnly);
    return true;
}

// A row's cells as the list shows them, tab and line breaks turned into blanks so a cell stays one cell.
QStringList cellTexts(const ListTableStruct& table, const QVariantList& row) {
    QStringList cells;
    for (int c = 0; c < table.columns.size(); ++c) {
        // row.value gives a null QVariant past the end of a short row, so every column still
        // yields one cell.
        QString text = table.Text(row.value(c), c);
        text.replace('\t', ' ').replace('\r', ' ').replace('\n', ' ');
        cells << text;
    }
    return cells;
}

// Removes the characters Excel forbids in sheet names and keeps at most 31 characters, Excel's
// limit. "应收/应付" becomes "应收应付", and a title left empty falls back to "Sheet1".
QString sheetName(const QString& title) {
    QString name = title;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        name.remove(c);
    name = name.trimmed().left(31);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}
} // namespace

CListExport::Kind CListExport::KindOf(const QString& path) {
    // The suffix is compared in lower case, so "REPORT.XLSX" gives Xlsx; .csv, .txt, any other
    // suffix and no suffix all give Text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "xlsx")
        return Xlsx;
    if (suffix == "htm" || suffix == "html")
        return Html;
    return Text;
}

QString CListExport::Filter(Kind kind) {
    switch (kind) {
    case Xlsx:
        return QStringLiteral("Excel 文件 (*.xlsx)");
    case Html:
        return QStringLiteral("HTML 文件 (*.html *.htm)");
    default:
        return QStringLiteral("文本文件 (*.txt)");
    }
}

bool CListExport::Write(const ListTableStruct& table, Kind kind, const QString& path, QString& error) {
    switch (kind) {
    case Xlsx:
        return WriteXlsx(table, path, error);
    case Html:
        return WriteHtml(table, path, error);
    default:
        return WriteText(table, path, error);
    }
}

// The header line is written even with no rows, while the title and footer lines are written only
// when non-empty. Lines end with \n. Tab separation holds because cellTexts has already turned
// tabs inside cells into blanks.
bool CListExport::WriteText(const ListTableStruct& table, const QString& path, QString& error) {
    QStringList lines;
    if (!table.title.isEmpty())
        lines << table.title;
    QStringList headers;
    for (const ListColumnStruct& c : table.columns)
        headers << c.caption;
    lines << headers.join('\t');
    for (const QVariantList& row : table.rows)
        lines << cellTexts(table, row).join('\t');
    if (table.hasTotal)
        lines << cellTexts(table, table.total).join('\t');
    if (!table.footer.isEmpty())
        lines << table.footer;
    return saveText(path, lines.join('\n') + '\n', error);
}

// Title, captions, cells and footer all pass through toHtmlEscaped, so markup in the data shows as
// text; the page title is written even when empty.
bool CListExport::WriteHtml(const ListTableStruct& table, const QString& path, QString& error) {
    QString html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" +
                   table.title.toHtmlEscaped() + "</title></head>\n<body>\n";
    if (!table.title.isEmpty())
        html += "<h3>" + table.title.toHtmlEscaped() + "</h3>\n";
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>";
    for (const ListColumnStruct& c : table.columns)
        html += "<th>" + c.caption.toHtmlEscaped() + "</th>";
    html += "</tr>\n";
    // cellTexts gives one cell per column, so table.columns[c] is always in range. Number columns
    // are right-aligned, and a bold row wraps each cell in <b>.
    auto addRow = [&](const QVariantList& row, bool bold) {
        html += "<tr>";
        const QStringList cells = cellTexts(table, row);
        for (int c = 0; c < cells.size(); ++c) {
            const QString align = table.columns[c].IsNumber() ? " align=\"right\"" : QString();
            const QString text = cells[c].toHtmlEscaped();
            html += "<td" + align + ">" + (bold ? "<b>" + text + "</b>" : text) + "</td>";
        }
        html += "</tr>\n";
    };
    for (int i = 0; i < int(table.rows.size()); ++i)
        addRow(table.rows[i], table.StyleOf(i) == ListRowSubtotal);
    if (table.hasTotal)
        addRow(table.total, true);
    html += "</table>\n";
    if (!table.footer.isEmpty())
        html += "<p>" + table.footer.toHtmlEscaped() + "</p>\n";
    html += "</body></html>\n";
    return saveText(path, html, error);
}

namespace {
// The cell formats of one kind of row; nullptr leaves a cell unstyled.
struct XlsxFormats {
    lxw_format* text = nullptr;
    lxw_format* number = nullptr;
    lxw_format* amount = nullptr;
    lxw_format* date = nullptr;
    lxw_format* dateTime = nullptr;
    bool fillBlanks = false; // a banded row is filled across, empty cells too
};

lxw_format* addFormat(lxw_workbook* book, const char* numFormat, bool bold, bool fill) {
    // With nothing to set there is no format at all, so plain text and number cells carry none.
    // Otherwise each call adds a new format that the workbook keeps.
    if (!numFormat && !bold && !fill)
        return nullptr;
    lxw_format* f = workbook_add_format(book);
    if (numFormat)
        format_set_num_format(f, numFormat);
    if (bold)
        format_set_bold(f);
    if (fill) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, 0xFFF2CC); // a pale yellow that prints light
    }
    return f;
}

// Excel number-format codes: ISO dates and date-times, and amounts with thousands separators and
// two decimals.
const char* const kDate = "yyyy-mm-dd";
const char* const kDateTime = "yyyy-mm-dd hh:mm:ss";
const char* const kAmount = "#,##0.00";

// Plain rows, the "合计" row (bold figures) and subtotal rows (bold on a fill).
XlsxFormats rowFormats(lxw_workbook* book, bool total, bool subtotal) {
    XlsxFormats f;
    // The total row bolds its text, numbers and amounts. Subtotal rows bold and fill every cell
    // and write blanks, so the band runs across the whole row.
    const bool bold = total || subtotal;
    f.text = addFormat(book, nullptr, bold, subtotal);
    f.number = addFormat(book, nullptr, bold, subtotal);
    f.amount = addFormat(book, kAmount, bold, subtotal);
    // Dates take their bold from subtotal alone, so on the total row they stay plain.
    f.date = addFormat(book, kDate, subtotal, subtotal);
    f.dateTime = addFormat(book, kDateTime, subtotal, subtotal);
    f.fillBlanks = subtotal;
    return f;
}
} // namespace

bool CListExport::WriteXlsx(const ListTableStruct& table, const QString& path, QString& error) {
    // encodeName turns the path into the local 8-bit encoding the C library opens files with.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) {
        error = QStringLiteral("无法创建文件：%1").arg(path);
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName(table.title).toUtf8().constData());
    lxw_format* bold = addFormat(book, nullptr, true, false);
    const XlsxFormats plain = rowFormats(book, false, false);
    const XlsxFormats total = rowFormats(book, true, false);
    // Subtotal formats are added only when the table has a rowStyle; otherwise subtotal copies
    // plain.
    const XlsxFormats subtotal = table.rowStyle ? rowFormats(book, false, true) : plain;

    // r is the next worksheet row; writeRow captures it by reference and advances it.
    lxw_row_t r = 0;
    if (!table.title.isEmpty())
        worksheet_write_string(sheet, r++, 0, table.title.toUtf8().constData(), bold);
    for (int c = 0; c < table.columns.size(); ++c) {
        worksheet_write_string(sheet, r, lxw_col_t(c), table.columns[c].caption.toUtf8().constData(), bold);
        // Width is the list width divided by 7, with a floor of 8: 140 gives 20, and 35 gives 8.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qMax(8.0, table.columns[c].width / 7.0),
                             nullptr);
    }
    if (table.freezeHeader)
        worksheet_freeze_panes(sheet, r + 1, 0);
    ++r;
    auto writeRow = [&](const QVariantList& row, const XlsxFormats& f) {
        for (int c = 0; c < table.columns.size(); ++c) {
            const ListColumnStruct& column = table.columns[c];
            const QVariant value = row.value(c);
            double number = 0;
            QDateTime when;
            // A cell becomes a number only if its column is numeric, the value survives
            // fitsExcelNumber and ListCellNumber reads it. Otherwise it falls through to the date
            // and text branches below.
            if (column.IsNumber() && fitsExcelNumber(value, column.dataType) &&
                ListCellNumber(value, number)) {
                worksheet_write_number(sheet, r, lxw_col_t(c), number,
                                       column.dataType == ListAmount ? f.amount : f.number);
            } else if (column.IsDate() && ListCellDate(value, when)) {
                // Seconds are taken whole, so milliseconds are dropped.
                lxw_datetime dt{
                    when.date().year(),          uint8_t(when.date().month()),  uint8_t(when.date().day()),
                    uint8_t(when.time().hour()), uint8_t(when.time().minute()), double(when.time().second())};
                worksheet_write_datetime(sheet, r, lxw_col_t(c), &dt,
                                         column.dataType == ListDate ? f.date : f.dateTime);
            } else {
                const QString text = table.Text(value, c);
                // Empty texts write nothing on plain rows; on filled rows a formatted blank keeps
                // the fill going.
                if (!text.isEmpty())
                    worksheet_write_string(sheet, r, lxw_col_t(c), text.toUtf8().constData(), f.text);
                else if (f.fillBlanks)
                    worksheet_write_blank(sheet, r, lxw_col_t(c), f.text);
            }
        }
        ++r;
    };
    for (int i = 0; i < int(table.rows.size()); ++i)
        writeRow(table.rows[i], table.StyleOf(i) == ListRowSubtotal ? subtotal : plain);
    if (table.hasTotal)
        writeRow(table.total, total);
    if (!table.footer.isEmpty())
        worksheet_write_string(sheet, r, 0, table.footer.toUtf8().constData(), nullptr);
    // The file is produced here, so write errors surface only at this call, which also releases
    // the workbook.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        error = QStringLiteral("写入文件失败：%1（%2）").arg(path, QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    QFile::setPermissions(path, OwnerOnly);
    return true;
}
