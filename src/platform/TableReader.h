#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads a table from an outside file for the import wizards: text (CSV, comma or tab separated, in UTF-8
// or GB18030) or an Excel workbook (.xlsx, its first sheet). Rows come as they stand, the heading row
// included; a short row is not padded.
class CTableReader {
public:
    // Chooses the reader by the file's content (a zip file is a workbook). False with ERROR when the file
    // cannot be read.
    static bool ReadFile(const QString& path, QList<QStringList>& rows, QString* error = nullptr);
    static bool ReadText(const QByteArray& bytes, QList<QStringList>& rows, QString* error = nullptr);
    static bool ReadXlsx(const QByteArray& bytes, QList<QStringList>& rows, QString* error = nullptr);
    // UTF-8 when BYTES are valid UTF-8 (a byte-order mark dropped), else GB18030.
    static QString DecodeText(const QByteArray& bytes);
    // The index of each of HEADINGS in ROW (-1 when missing), spaces around a heading ignored.
    static QList<int> Columns(const QStringList& row, const QStringList& headings);
};
