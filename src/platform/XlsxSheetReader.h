#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The cells of the first sheet of an .xlsx workbook as text, read with libzip and QXmlStreamReader.
// Shared and inline strings, numbers and booleans are read; formulas give their cached value.
class CXlsxSheetReader {
public:
    static bool Read(const QByteArray& workbook, QList<QStringList>& rows, QString* error = nullptr);
};
