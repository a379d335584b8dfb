/*
 * Turns an .xlsx workbook held in memory into rows of cell text from its first sheet. Read opens
 * the bytes as a zip archive and loads the shared-string table when the workbook has one. It then
 * finds the first sheet's part through xl/workbook.xml and its relationships and hands that part's
 * XML to readSheet, which puts each cell at the column its reference names. Every part is unpacked
 * whole into memory, up to kMaxPartBytes. On any failure Read leaves ROWS empty and, when an error
 * pointer is given, puts a message in it.
 */
#include "platform/XlsxSheetReader.h"

#include <QXmlStreamReader>
#include <memory>
#include <zip.h>

namespace {

// Limits against hostile workbooks: the unpacked size of one part, and the width of a row.
constexpr qint64 kMaxPartBytes = 128LL * 1024 * 1024;
constexpr int kMaxColumns = 16384;

struct ZipCloser {
    // zip_discard closes without writing anything back, which suits an archive opened read-only.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

// A workbook held in memory, opened read-only; null when it is no zip archive.
ZipArchive openArchive(const QByteArray& workbook) {
    zip_error_t error;
    zip_error_init(&error);
    // The buffer source borrows WORKBOOK's bytes without copying them; with the free flag 0 libzip
    // never frees them, so the QByteArray must outlive the returned archive.
    zip_source_t* source =
        zip_source_buffer_create(workbook.constData(), zip_uint64_t(workbook.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return nullptr;
    }
    // ZIP_CHECKCONS makes libzip check the archive's consistency, so a damaged or non-zip buffer
    // fails here rather than on a later read.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        zip_source_free(source); // not taken over when the open fails
    zip_error_fini(&error);
    return ZipArchive(archive);
}

// Looks the part up by name, ignoring case, and reads it in 64 KiB chunks. It returns false when
// the part is missing, cannot be opened, grows past kMaxPartBytes or ends in a read error. OUT may
// then hold part of the data, and callers ignore it.
bool readPart(zip_t* zip, const QString& name, QByteArray& out) {
    out.clear();
    const zip_int64_t index = zip_name_locate(zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return false;
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(zip, zip_uint64_t(index), 0));
    if (!file)
        return false;
    char buffer[65536];
    zip_int64_t n = 0;
    while ((n = zip_fread(file.get(), buffer, sizeof buffer)) > 0) {
        out.append(buffer, qsizetype(n));
        // The check follows the append, so OUT can pass the limit by at most one chunk before the
        // read stops.
        if (out.size() > kMaxPartBytes)
            return false;
    }
    // zip_fread reports a CRC mismatch or a damaged stream as -1.
    return n == 0;
}

// Gives one entry per <si>, in document order, so the number in a cell with t="s" indexes straight
// into the list. A rich-text item's <t> runs are joined, and an <si> without <t> still yields an
// empty entry so later indexes stay aligned.
QStringList sharedStrings(const QByteArray& xml) {
    QStringList out;
    QXmlStreamReader r(xml);
    QString current;
    bool inItem = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"si") {
            inItem = true;
            current.clear();
        } else if (r.isStartElement() && r.name() == u"rPh") {
            r.skipCurrentElement(); // phonetic hints are not part of the text
        } else if (inItem && r.isStartElement() && r.name() == u"t") {
            current += r.readElementText();
        } else if (r.isEndElement() && r.name() == u"si") {
            out << current;
            inItem = false;
        }
    }
    return out;
}

// The sheet part named by the workbook's first <sheet> element.
QString firstSheetPath(zip_t* zip) {
    // Follows the first <sheet>'s r:id through workbook.xml.rels to its Target. It falls back to
    // xl/worksheets/sheet1.xml when the workbook part, the id, the rels part or a matching
    // Relationship is missing, so it always returns some path.
    QByteArray workbook, rels;
    if (!readPart(zip, "xl/workbook.xml", workbook))
        return QString();
    QString relId;
    QXmlStreamReader w(workbook);
    while (!w.atEnd() && relId.isEmpty()) {
        if (w.readNext() == QXmlStreamReader::StartElement && w.name() == u"sheet") {
            for (const QXmlStreamAttribute& a : w.attributes()) {
                // name() is the local name, so this matches the namespaced r:id attribute.
                if (a.name() == u"id")
                    relId = a.value().toString();
            }
        }
    }
    if (relId.isEmpty() || !readPart(zip, "xl/_rels/workbook.xml.rels", rels))
        return QStringLiteral("xl/worksheets/sheet1.xml");
    QXmlStreamReader r(rels);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship" &&
            r.attributes().value("Id") == relId) {
            const QString target = r.attributes().value("Target").toString();
            // A relative Target "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and an
            // absolute "/xl/worksheets/sheet2.xml" drops its slash to "xl/worksheets/sheet2.xml".
            return target.startsWith('/') ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// Column index of a cell reference such as "AB12"; -1 when it has no letters.
int columnOf(QStringView ref) {
    // Only upper-case letters count, and the digits end the scan.
    int col = 0;
    int letters = 0;
    for (QChar c : ref) {
        if (c < 'A' || c > 'Z')
            break;
        // For "AB12": A gives 1, B gives 1*26+2 = 28, and '1' stops the loop, so the zero-based
        // result is 27. A fourth letter returns -1.
        col = col * 26 + (c.unicode() - 'A' + 1);
        if (++letters > 3)
            return -1;
    }
    return letters ? col - 1 : -1;
}

// Builds one list per <row> in the order the rows appear. A row's own r attribute is ignored, so
// rows missing from the sheet do not become empty rows. Each cell is stored at its column, with
// gaps filled by empty strings.
bool readSheet(const QByteArray& xml, const QStringList& strings, QList<QStringList>& rows, QString* error) {
    QXmlStreamReader r(xml);
    QStringList row;
    bool inRow = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"row") {
            inRow = true;
            row.clear();
        } else if (r.isEndElement() && r.name() == u"row") {
            rows << row;
            inRow = false;
        } else if (inRow && r.isStartElement() && r.name() == u"c") {
            const QString type = r.attributes().value("t").toString();
            int col = columnOf(r.attributes().value("r"));
            if (col < 0)
                col = row.size();
            QString value;
            // Reads up to the cell's end tag and gathers <v> and any nested <t>, which covers
            // inline rich text. A formula's <f> is passed over, so only its cached value remains.
            while (!r.atEnd() && !(r.isEndElement() && r.name() == u"c")) {
                r.readNext();
                if (r.isStartElement() && (r.name() == u"v" || r.name() == u"t"))
                    value += r.readElementText();
            }
            if (type == u"s") {
                bool ok = false;
                const int index = value.toInt(&ok);
                // A shared-string index that is not a number or lies outside the table gives an
                // empty cell rather than an error.
                value = ok && index >= 0 && index < strings.size() ? strings[index] : QString();
            } else if (type == u"b") {
                // Any stored boolean value other than "1" reads as FALSE.
                value = value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            }
            // Cells A1 then C1 give col 0 on an empty row, then col 2 on a row of size 1, so one
            // empty string is padded in: ["x", "", "y"]. A repeated or backward column (col <
            // row.size()) rejects the whole sheet.
            if (col >= kMaxColumns || col < row.size()) {
                if (error)
                    *error = QStringLiteral("工作表的格式不正确。");
                return false;
            }
            while (row.size() < col)
                row << QString();
            row << value;
        }
    }
    if (r.hasError()) {
        if (error)
            *error = QStringLiteral("工作表的格式不正确：%1").arg(r.errorString());
        return false;
    }
    // Trailing empty rows of a sheet are formatting, not data.
    while (!rows.isEmpty() && rows.last().join(QString()).isEmpty())
        rows.removeLast();
    return true;
}

} // namespace

bool CXlsxSheetReader::Read(const QByteArray& workbook, QList<QStringList>& rows, QString* error) {
    rows.clear();
    const ZipArchive archive = openArchive(workbook);
    const QString bad = QStringLiteral("不是有效的Excel工作簿（.xlsx）文件。");
    if (!archive) {
        if (error)
            *error = bad;
        return false;
    }
    zip_t* zip = archive.get();
    QByteArray strings, sheet;
    QStringList shared;
    // The shared-string part is optional. Without it the table is empty and every t="s" cell comes
    // out empty.
    if (readPart(zip, "xl/sharedStrings.xml", strings))
        shared = sharedStrings(strings);
    const QString sheetPath = firstSheetPath(zip);
    // firstSheetPath always yields a path, so a workbook with no usable sheet is caught here as a
    // failed part read.
    if (!readPart(zip, sheetPath, sheet)) {
        if (error)
            *error = bad;
        return false;
    }
    if (!readSheet(sheet, shared, rows, error)) {
        rows.clear();
        return false;
    }
    return true;
}
