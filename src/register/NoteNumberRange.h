#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Numbers of a purchased range: the prefix, then the start number plus the position, with leading zeros
// to the width the start was typed with ("000123" gives "000124"; a sum that outgrows the width grows).
class CNoteNumberRange {
public:
    // START must be digits only (at most 18), COUNT at least 1.
    static bool Valid(const QString& start, int count);
    static QString Number(const QString& prefix, const QString& start, qint64 position);
    static QStringList Numbers(const QString& prefix, const QString& start, int count);
    // The number at position COUNT - 1; empty when the range is not valid.
    static QString EndNumber(const QString& prefix, const QString& start, int count);

    // A gap in a series of numbers of one prefix and width.
    struct GapStruct {
        QString prefix;
        int width = 0;
        QString first; // first missing number
        QString last;  // last missing number
        qint64 count = 0;
    };
    // The gaps of each prefix-and-width series of NUMBERS between its lowest and highest number.
    static QList<GapStruct> Missing(const QStringList& numbers);
};
