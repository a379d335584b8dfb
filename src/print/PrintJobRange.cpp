#include "print/PrintJobRange.h"

#include <QStringList>
#include <algorithm>

namespace {
// A row number: digits only (no sign, no blanks inside), above 0 and within int.
bool rowNumber(const QString& text, int& n) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    n = text.toInt(&ok);
    return ok && n > 0;
}
// Spans this long would only be refused later by the list's size; without a size they stop a range from
// asking for more rows than any list holds.
constexpr int kMaxRows = 1000000;
} // namespace

bool CPrintJobRange::Parse(const QString& text, int rowCount, QList<int>& rows) {
    rows.clear();
    QList<int> out;
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QString item = raw.trimmed();
        const int dash = item.indexOf(QLatin1Char('-'));
        int first = 0, last = 0;
        if (dash < 0) {
            if (!rowNumber(item, first))
                return false;
            last = first;
        } else {
            if (!rowNumber(item.left(dash).trimmed(), first) ||
                !rowNumber(item.mid(dash + 1).trimmed(), last) || first >= last)
                return false;
        }
        const int limit = rowCount >= 0 ? rowCount : kMaxRows;
        if (last > limit || int(out.size()) + (last - first + 1) > kMaxRows * 2)
            return false;
        for (int r = first; r <= last; ++r)
            out << r;
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    rows = out;
    return true;
}

QString CPrintJobRange::Format(const QList<int>& rows) {
    QStringList items;
    for (int i = 0; i < rows.size();) {
        int j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        if (j - i >= 2) {
            items << QStringLiteral("%1-%2").arg(rows[i]).arg(rows[j]);
        } else {
            for (int k = i; k <= j; ++k)
                items << QString::number(rows[k]);
        }
        i = j + 1;
    }
    return items.join(QLatin1Char(','));
}
