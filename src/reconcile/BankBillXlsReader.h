#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reads the first sheet of an Excel 97-2003 workbook (.xls, through libfreexl) as the statement import's
// table: rows as they stand, numbers as plain decimal text, dates as "yyyy-MM-dd".
class CBankBillXlsReader {
public:
    // False with ERROR when the file cannot be opened or is not such a workbook.
    static bool ReadFile(const QString& path, QList<QStringList>& rows, QString* error = nullptr);
    // Whether BYTES begin as a compound document (.xls and other old Office files).
    static bool Looks(const QByteArray& bytes);
};
