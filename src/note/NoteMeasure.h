#pragma once

#include <QString>

// Lengths the designer reads as typed text in centimetres. The text is read as a decimal number and scaled
// by integer arithmetic, so "2.30" is exactly 230 tenths of a millimetre (in binary floating point
// 2.30 × 100 truncates to 229).
class CNoteMeasure {
public:
    // TEXT × FACTOR, truncated towards zero. Blanks around the number are ignored and, when UNITALLOWED,
    // so is "厘米" after it; an optional sign, digits, at most one point. False for anything else or a value
    // beyond ±1,000,000 cm.
    static bool Scaled(const QString& text, int factor, int* out, bool unitAllowed = false);
    // Centimetres as 0.1 mm.
    static bool Tenths(const QString& text, int* tenths, bool unitAllowed = false) {
        return Scaled(text, 100, tenths, unitAllowed);
    }
    // 0.1 mm shown in centimetres, "%.2f".
    static QString Centimetres(int tenths);
};
