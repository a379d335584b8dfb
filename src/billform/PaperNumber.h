#pragma once

#include <QPageSize>
#include <QString>

// Paper numbers as printer parameters store them: the Windows number where the paper has one, else a number
// of its own made from the paper's name and size, so that it is the same whatever order the printer lists its
// papers in, and a saved choice finds the same paper again.
class CPaperNumber {
public:
    // Own numbers lie at or above this, clear of the Windows range.
    static constexpr int kOwnBase = 0x10000;

    // The number a paper is listed under (its Windows number when it has one).
    static int Of(const QPageSize& size);
    // The paper's own number from its name and size, whatever its Windows number.
    static int OwnNumber(const QPageSize& size);
    // The paper a number stands for on a printer (a PDF file name or empty: any printer of this machine);
    // an invalid size when the printer lists no such paper.
    static QPageSize Find(const QString& printer, int number);
};
