#pragma once

#include <QBuffer>
#include <QList>
#include <QStringList>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

// A minimal .xlsx workbook for reader tests: PARTS are (name, XML) pairs written into a zip.
inline QByteArray ZipParts(const QList<QPair<QString, QByteArray>>& parts) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QuaZip zip(&buffer);
    zip.open(QuaZip::mdCreate);
    for (const auto& p : parts) {
        QuaZipFile file(&zip);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(p.first));
        file.write(p.second);
        file.close();
    }
    zip.close();
    return buffer.data();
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
