/*
 * Turns query result values into display text by data type and joins the chosen columns of a
 * result into tab-separated lines.
 */
#include "print/PrintResultText.h"

#include <QDateTime>

namespace PrintResultText {

// Dispatches on the column's data type: 1 as an integer, 2 as a date or time, 3 with up to 15
// significant digits, 4 with fixed two decimals, and anything else as the variant's own text. For
// example, 12.5 shows as 12.50 under type 4 and as 12.5 under type 3.
QString Value(const QVariant& value, const PrintQueryColumnStruct& column, bool longTime) {
    if (!value.isValid() || value.isNull())
        return QString();
    switch (column.dataType) {
    case 1:
        return QString::number(value.toLongLong());
    case 2: {
        const QDateTime t = value.toDateTime();
        if (longTime)
            return t.toString(QStringLiteral("yyyy年MM月dd日 HH:mm:ss"));
        // Part columns show the date only, while header columns show the full time.
        return t.toString(column.IsPart() ? QStringLiteral("yyyy-MM-dd")
                                          : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case 3:
        return QString::number(value.toDouble(), 'g', 15);
    case 4:
        return QString::number(value.toDouble(), 'f', 2);
    default:
        return value.toString();
    }
}

QString Tsv(const PrintQueryResultStruct& result, const QList<int>& columns, const QStringList& captions) {
    // Tabs and line breaks inside a value would break the line apart.
    auto clean = [](QString s) {
        s.replace('\t', ' ');
        s.replace('\r', ' ');
        s.replace('\n', ' ');
        return s;
    };
    QString out = captions.join('\t') + '\n';
    for (const QVariantList& row : result.rows) {
        QStringList cells;
        for (int c : columns)
            cells << clean(Value(row.value(c), result.columns[c]));
        out += cells.join('\t') + '\n';
    }
    if (result.hasSums) {
        QStringList cells;
        for (int i = 0; i < columns.size(); ++i) {
            const int c = columns[i];
            // The caption cell takes the place of the first chosen column's sum, so a sum in that
            // column is not shown.
            cells << (i == 0 ? QStringLiteral("合计")
                             : clean(Value(result.sums.value(c), result.columns[c])));
        }
        out += cells.join('\t') + '\n';
    }
    return out;
}

} // namespace PrintResultText
