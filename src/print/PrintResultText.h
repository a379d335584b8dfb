#pragma once

#include "print/PrintQueryTypes.h"

// Values of a query result as text, the same for the list, the exports and the command-line tool.
namespace PrintResultText {
// Dates of parts "yyyy-MM-dd", the header's times "yyyy-MM-dd HH:mm:ss" (LONGTIME: "%Y年%m月%d日 %H:%M:%S"),
// amounts with two decimals, digits as written, NULL as empty text.
QString Value(const QVariant& value, const PrintQueryColumnStruct& column, bool longTime = false);
// The whole result as tab-separated lines: the given captions, one line per row of the given columns, and
// when the result has sums a last line beginning "合计".
QString Tsv(const PrintQueryResultStruct& result, const QList<int>& columns, const QStringList& captions);
} // namespace PrintResultText
