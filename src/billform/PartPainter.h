#pragma once

#include "BillPart.h"
#include "DeviceMap.h"

#include <QString>

class QPainter;

// Draws one part as its properties say. Returns an empty text when all of it fits, else what went wrong.
class CPartPainter {
public:
    CPartPainter(QPainter* painter, const CDeviceMap& map, bool printing)
        : m_p(painter), m_map(map), m_printing(printing) {}
    QString Draw(const CBillPart& part);
    // Whether the last Draw's problem forbids printing (an amount that does not fit its cells).
    bool Blocking() const { return m_blocking; }
    // The mark a check box of STYLE (0..3, clamped) draws when checked.
    static QString CheckSymbol(int style);

private:
    QString DrawText(const CBillPart& part, const QString& text, bool multiLine, bool distributed,
                     int scaleMode);
    QString DrawDate(const CBillPart& part);
    QString DrawAmountDetail(const CBillPart& part);
    QString DrawSpacedBox(const CBillPart& part);
    QString DrawBarcode(const CBillPart& part);
    void DrawPicture(const CBillPart& part);
    void DrawShape(const CBillPart& part);
    void DrawCheckBox(const CBillPart& part);
    void DrawFrame(const CBillPart& part);
    void FillBackground(const CBillPart& part);
    QFont ZoomedFont(const CBillPart& part) const;
    QPen LinePen(const QColor& color, int widthTenths, int style) const;
    QRectF Box(const CBillPart& part) const;

    QPainter* m_p;
    CDeviceMap m_map;
    bool m_printing;
    bool m_blocking = false;
};
