#include "print/ui/JobListWidths.h"

#include <QDateTime>
#include <QFontMetrics>

namespace {
constexpr int kLeast = 100;

// A value as long as the column's longest usual one.
QString sample(const ListColumnStruct& c) {
    const QDateTime wide(QDate(2026, 12, 28), QTime(23, 58, 58));
    switch (c.dataType) {
    case ListDateTime:
        return wide.toString(c.format.isEmpty() ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : c.format);
    case ListDate:
        return wide.toString(c.format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : c.format);
    case ListAmount:
        return QStringLiteral("9,999,999,999.99");
    case ListCode:
        return QStringLiteral("0000000000");
    case ListDigits: // account numbers run to 19 digits
        return QStringLiteral("0000000000000000000");
    default:
        return {};
    }
}
} // namespace

namespace JobListWidths {

int Fit(const ListColumnStruct& column, const QFontMetrics& values, const QFontMetrics& captions) {
    // Room for the cell margins and the header's sort mark.
    const int pad = 2 * captions.height();
    const int need =
        qMax(values.horizontalAdvance(sample(column)), captions.horizontalAdvance(column.caption));
    return qMax(kLeast, need + pad);
}

void FitAll(ListColumns& columns, const QFontMetrics& values, const QFontMetrics& captions) {
    for (ListColumnStruct& c : columns)
        c.width = Fit(c, values, captions);
}

} // namespace JobListWidths
