#pragma once

#include "BillTypes.h"

#include <QPointF>
#include <QRectF>

// The one place where document units (0.1 mm) become device units: an origin in device dots, the device's
// resolution and the zoom. Nothing scales the painter, so fonts keep their true point sizes.
class CDeviceMap {
public:
    CDeviceMap(QPointF originDots, double dpiX, double dpiY, double zoom = 1.0)
        : m_origin(originDots), m_dpiX(dpiX * zoom), m_dpiY(dpiY * zoom), m_zoom(zoom) {}

    double X(double tenths) const { return m_origin.x() + BillUnits::TenthsToDots(tenths, m_dpiX); }
    double Y(double tenths) const { return m_origin.y() + BillUnits::TenthsToDots(tenths, m_dpiY); }
    double DX(double tenths) const { return BillUnits::TenthsToDots(tenths, m_dpiX); }
    double DY(double tenths) const { return BillUnits::TenthsToDots(tenths, m_dpiY); }
    QPointF Point(double x, double y) const { return {X(x), Y(y)}; }
    QRectF Rect(const BillRect& r) const {
        const BillRect n = r.Normalized();
        return QRectF(QPointF(X(n.left), Y(n.top)), QPointF(X(n.right), Y(n.bottom)));
    }
    double Zoom() const { return m_zoom; }

private:
    QPointF m_origin;
    double m_dpiX;
    double m_dpiY;
    double m_zoom;
};
