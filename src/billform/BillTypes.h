#pragma once

#include <QRect>
#include <QRectF>
#include <QString>

// Part type codes as the rest of the program stores them.
enum BillPartType {
    PartLabel = 0,
    PartEdit = 1,
    PartDropDown = 2,
    PartDate = 3,
    PartAmountDetail = 4,
    PartBarcode = 5,
    PartPicture = 6,
    PartRectangle = 7,
    PartLine = 8,
    PartPolygon = 9,
    PartPassword = 10,
    PartSpacedBox = 11,
    PartCheckBox = 12,
    PartTypeCount = 13
};

inline bool IsValidPartType(int type) {
    return type >= 0 && type < PartTypeCount;
}

// Parts that carry a value (everything but decoration).
inline bool PartCarriesValue(int type) {
    return type != PartLabel && type != PartPicture && type != PartRectangle && type != PartLine;
}

// Document geometry is integer 0.1 mm; these are the only conversions to other units.
namespace BillUnits {
constexpr double kTenthsPerInch = 254.0;
inline double TenthsToMm(double tenths) {
    return tenths / 10.0;
}
inline double MmToTenths(double mm) {
    return mm * 10.0;
}
inline double TenthsToDots(double tenths, double dpi) {
    return tenths * dpi / kTenthsPerInch;
}
inline double MmToDots(double mm, double dpi) {
    return mm * dpi / 25.4;
}
} // namespace BillUnits

// A rectangle in 0.1 mm with exclusive right and bottom edges: width is right - left. (QRect's inclusive
// right edge would put every part one unit off.)
struct BillRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    BillRect Translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    BillRect Normalized() const {
        return {left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
                top < bottom ? bottom : top};
    }
    bool operator==(const BillRect&) const = default;
};
