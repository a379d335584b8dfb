#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <zip.h>

// A minimal .xlsx workbook for reader tests: PARTS are (name, XML) pairs written into a zip. Empty when the
// archive could not be written, which the reader tests then see as a failure.
inline QByteArray ZipParts(const QList<QPair<QString, QByteArray>>& parts) {
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("book.xlsx").toLocal8Bit();
    int error = 0;
    zip_t* zip = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return {};
    for (const auto& p : parts) {
        // libzip reads the buffers when the archive is closed, so they must outlive the loop body.
        zip_source_t* source = zip_source_buffer(zip, p.second.constData(), zip_uint64_t(p.second.size()), 0);
        if (!source || zip_file_add(zip, p.first.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return {};
        }
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return {};
    }
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A workbook whose first sheet holds SHEETXML (the <sheetData> content) and the shared strings STRINGS.
inline QByteArray Workbook(const QByteArray& sheetXml, const QStringList& strings) {
    QByteArray shared = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const QString& s : strings)
        shared += "<si><t>" + s.toHtmlEscaped().toUtf8() + "</t></si>";
    shared += "</sst>";
    return ZipParts({
        {"[Content_Types].xml", "<Types/>"},
        {"xl/workbook.xml", "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                            "relationships\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId7\"/></sheets>"
                            "</workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId7\" Target=\"worksheets/data.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", shared},
        {"xl/worksheets/data.xml", "<worksheet><sheetData>" + sheetXml + "</sheetData></worksheet>"},
    });
}
