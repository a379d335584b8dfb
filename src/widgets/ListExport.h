#pragma once

#include "widgets/ListTable.h"

#include <QString>

// Writes a list as shown into a file the user chose: tab-separated text (UTF-8), an HTML table (every text
// escaped) or an Excel workbook (numbers as numbers, dates as dates, texts as texts: a text that starts with
// "=" stays a text). Title first, then the header, the rows and the "合计" row. The file is readable by its
// owner only, since it holds account data. False with ERROR when the file could not be written.
class CListExport {
public:
    enum Kind { Text, Html, Xlsx };
    static bool Write(const ListTableStruct& table, Kind kind, const QString& path, QString& error);
    // The kind a file name asks for by its suffix (.txt/.csv text, .htm/.html HTML, .xlsx Excel).
    static Kind KindOf(const QString& path);
    static QString Filter(Kind kind); // for the file dialog

private:
    static bool WriteText(const ListTableStruct& table, const QString& path, QString& error);
    static bool WriteHtml(const ListTableStruct& table, const QString& path, QString& error);
    static bool WriteXlsx(const ListTableStruct& table, const QString& path, QString& error);
};
