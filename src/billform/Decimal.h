#pragma once

#include <QString>
#include <optional>

// A decimal number kept as its digits, so rounding to fen or to a number of decimals is exact
// (0.125 stays 0.125; a double would not).
class CDecimal {
public:
    enum Rounding { Up = 0, Down = 1, HalfUp = 2, HalfEven = 3, NoRounding = 4 };

    // Accepts an optional sign, digits, one optional point and digits; surrounding blanks are ignored.
    static std::optional<CDecimal> Parse(const QString& text);
    static std::optional<CDecimal> FromDouble(double value);

    bool Negative() const { return m_negative && !IsZero(); }
    bool IsZero() const;
    const QString& IntDigits() const { return m_int; } // no leading zeros, "0" for zero
    const QString& FracDigits() const { return m_frac; }

    // Rounds to places decimals: Up is away from zero, Down toward zero.
    CDecimal Rounded(int places, Rounding mode) const;
    // Multiplies by 10^n (n >= 0).
    CDecimal Shifted(int n) const;
    CDecimal WithoutTrailingZeros() const;
    CDecimal Padded(int places) const;
    QString ToString() const;

private:
    void Normalise();

    bool m_negative = false;
    QString m_int = QStringLiteral("0");
    QString m_frac;
};
