#pragma once

#include <QString>
#include <optional>

// Amounts are stored as doubles; every comparison against a tolerance goes through here, so that a
// difference is first rounded to 8 decimals: 100.0009 - 100.00 is 0.0009000000000014552 as a double,
// which would fail "below 0.001" checks it plainly passes.
class CJournalAmount {
public:
    // A - B rounded to 8 decimals.
    static double Diff(double a, double b);
    // VALUE rounded to 8 decimals.
    static double Round8(double value);
    // |A - B| (rounded) below TOLERANCE.
    static bool Below(double a, double b, double tolerance);
    // |A - B| (rounded) at most TOLERANCE.
    static bool AtMost(double a, double b, double tolerance);
    // VALUE rounded half away from zero to the fen (2 decimals), through its decimal text.
    static double ToFen(double value);
    // A decimal TEXT ("1,234.5", "-0.07") with its point moved SHIFT places to the right (4 for 万元, -2 for
    // 分), moved in the text so that 0.07 万元 is exactly 700; nullopt when it is not a number, 0 when empty.
    static std::optional<double> FromText(const QString& text, int shift);
};
