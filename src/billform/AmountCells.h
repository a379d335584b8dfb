#pragma once

#include <QString>
#include <QStringList>

// The cell-by-cell content of amount detail parts and spaced boxes.
class CAmountCells {
public:
    struct Result {
        QStringList cells;     // amount detail: highest digit first; spaced box: left to right
        bool overflow = false; // the value does not fit (or is not a number): cells are left empty
        bool invalid = false;  // the value is not an amount the cells can hold (not a number, negative)
    };

    // Digit positions 0 (分) .. 13 (千亿); cells cover high down to low. The currency symbol goes in the cell
    // above the highest digit; cells above it get sealChar (empty: left empty).
    static Result AmountDetail(const QString& value, int high, int low, const QString& currency, bool upper,
                               const QString& sealChar);
    // Amount boxes right-align the amount in fen; custom boxes take one character per cell from the left.
    // The first empty cell next to the value is sealed; with fullSeal every empty cell is.
    static Result SpacedBox(const QString& value, bool amount, int cellCount, const QString& sealChar,
                            bool fullSeal);
    // Labels over the cells: custom labels split at commas (or one per character), else the digit units.
    static QStringList SpacedBoxLabels(bool amount, int cellCount, const QString& customLabels);
    static QString UnitCaption(int position);
};
