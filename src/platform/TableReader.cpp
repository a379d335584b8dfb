/*
 * Turns a CSV or TSV text file, or an xlsx workbook, into rows of cell strings. ReadFile refuses
 * files over 256 MiB, passes bytes with the zip signature to the xlsx reader and everything else
 * to ReadText. ReadText decodes the bytes, chooses a separator and parses quoted cells. Columns
 * then finds each wanted heading in a header row.
 */
#include "platform/TableReader.h"

#include "platform/XlsxSheetReader.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Files past this size are refused rather than read into memory.
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

QChar separatorOf(const QString& text) {
    // Tab is the separator only when the first line has a tab and no comma: "a\tb,c" uses comma.
    // With no newline, left(-1) takes the whole text.
    const QString firstLine = text.left(text.indexOf('\n'));
    return firstLine.contains('\t') && !firstLine.contains(',') ? QChar('\t') : QChar(',');
}

} // namespace

QString CTableReader::DecodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are decoded as GB18030, or with the local 8-bit encoding when
    // that codec is unavailable. The byte-order mark is removed afterwards in either case.
    if (utf8.hasError()) {
        QStringDecoder gb("GB18030");
        text = gb.isValid() ? gb.decode(bytes) : QString::fromLocal8Bit(bytes);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool CTableReader::ReadText(const QByteArray& bytes, QList<QStringList>& rows, QString* error) {
    Q_UNUSED(error);
    rows.clear();
    const QString text = DecodeText(bytes);
    const QChar sep = separatorOf(text);
    QStringList row;
    QString cell;
    bool quoted = false;
    bool any = false; // the current row has content (a cell or a separator)
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote, so "a""b" gives a"b. A newline
            // inside quotes stays part of the cell.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                // The closing quote only ends quoting; text after it is still appended, so "ab"c
                // gives abc.
                quoted = false;
            } else {
                cell += c;
            }
            continue;
        }
        // A quote opens quoting only at the start of a cell; elsewhere it is kept as written, so
        // a"b stays a"b.
        if (c == '"' && cell.isEmpty()) {
            quoted = true;
            any = true;
        } else if (c == sep) {
            row << cell;
            cell.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            // CR LF ends a row once, and a lone CR also ends a row.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            // A blank line adds no row, while a line holding only a separator gives two empty
            // cells.
            if (any || !cell.isEmpty())
                rows << (row << cell);
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
        }
    }
    // This adds the last row when the text does not end with a newline.
    if (any || !cell.isEmpty())
        rows << (row << cell);
    return true;
}

bool CTableReader::ReadXlsx(const QByteArray& bytes, QList<QStringList>& rows, QString* error) {
    return CXlsxSheetReader::Read(bytes, rows, error);
}

bool CTableReader::ReadFile(const QString& path, QList<QStringList>& rows, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法打开文件“%1”：%2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > kMaxFileBytes) {
        if (error)
            *error = QStringLiteral("文件“%1”太大。").arg(path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("PK\x03\x04"))
        return ReadXlsx(bytes, rows, error);
    return ReadText(bytes, rows, error);
}

// For each heading this gives the index of the first cell whose trimmed text equals it exactly,
// letter case included, or -1. For example, the row {" Name", "Qty"} with the headings {"Qty",
// "Price"} gives {1, -1}.
QList<int> CTableReader::Columns(const QStringList& row, const QStringList& headings) {
    QList<int> out;
    for (const QString& h : headings) {
        int found = -1;
        for (int i = 0; i < row.size() && found < 0; ++i) {
            if (row[i].trimmed() == h)
                found = i;
        }
        out << found;
    }
    return out;
}
