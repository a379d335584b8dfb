/*
 * Generates the numbers of a purchased range and finds gaps in stored numbers. Valid guards the
 * start text and count, and Numbers and EndNumber return empty results when it fails. Number adds
 * a position to the start value and left-pads the sum with zeros to the start's width. Missing
 * groups numbers by their prefix and the width of their trailing digits, then reports the holes
 * inside each group.
 */
#include "register/NoteNumberRange.h"

#include <QMap>
#include <algorithm>

namespace {
constexpr int kMaxDigits = 18; // fits a qint64 with room for the count
}

bool CNoteNumberRange::Valid(const QString& start, int count) {
    // Rejects a count of 0 or less, an empty start, and a start longer than 18 characters.
    if (count < 1 || start.isEmpty() || start.size() > kMaxDigits)
        return false;
    return std::all_of(start.begin(), start.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

QString CNoteNumberRange::Number(const QString& prefix, const QString& start, qint64 position) {
    // Number does not call Valid itself. "0099" at position 2 gives "0101", while "99" at position
    // 1 gives "100" because the width is only a minimum.
    return prefix +
           QStringLiteral("%1").arg(start.toLongLong() + position, int(start.size()), 10, QChar('0'));
}

QStringList CNoteNumberRange::Numbers(const QString& prefix, const QString& start, int count) {
    QStringList out;
    if (!Valid(start, count))
        return out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out << Number(prefix, start, i);
    return out;
}

QString CNoteNumberRange::EndNumber(const QString& prefix, const QString& start, int count) {
    // With start "0100" and count 5, this returns "0104".
    return Valid(start, count) ? Number(prefix, start, count - 1) : QString();
}

QList<CNoteNumberRange::GapStruct> CNoteNumberRange::Missing(const QStringList& numbers) {
    // Series key: prefix and width of the trailing digits.
    QMap<QPair<QString, int>, QList<qint64>> series;
    for (const QString& n : numbers) {
        // Counts only the trailing ASCII digits. A number without any, or with more than 18, is
        // skipped.
        int digits = 0;
        while (digits < n.size() && n[n.size() - 1 - digits].isDigit() && n[n.size() - 1 - digits] <= '9' &&
               n[n.size() - 1 - digits] >= '0')
            ++digits;
        if (digits == 0 || digits > kMaxDigits)
            continue;
        // "A0012" goes into series ("A", 4) with value 12, while "A012" forms a separate series
        // ("A", 3).
        series[{n.left(n.size() - digits), digits}] << n.right(digits).toLongLong();
    }
    QList<GapStruct> out;
    // QMap iteration orders the gaps by prefix, then by width.
    for (auto it = series.begin(); it != series.end(); ++it) {
        QList<qint64>& values = it.value();
        std::sort(values.begin(), values.end());
        // Removing duplicates makes repeated numbers harmless, and a series holding a single value
        // yields no gap.
        values.erase(std::unique(values.begin(), values.end()), values.end());
        const auto text = [&](qint64 v) {
            return it.key().first + QStringLiteral("%1").arg(v, it.key().second, 10, QChar('0'));
        };
        for (int i = 1; i < values.size(); ++i) {
            if (values[i] - values[i - 1] > 1)
                out << GapStruct{it.key().first, it.key().second, text(values[i - 1] + 1),
                                 text(values[i] - 1), values[i] - values[i - 1] - 1};
        }
    }
    return out;
}
