#pragma once

#include "billform/DeviceMap.h"

#include <QPointF>
#include <QRectF>

// Where the page sits on the canvas and how pixels and 0.1 mm convert at the current zoom. Pure
// arithmetic, so the editing code never repeats a unit conversion of its own.
class CCanvasGeometry {
public:
    // Resize handles clockwise from the top-left corner.
    enum Handle {
        NoHandle = -1,
        TopLeft,
        Top,
        TopRight,
        Right,
        BottomRight,
        Bottom,
        BottomLeft,
        Left,
        HandleCount
    };
    static constexpr double kHandleSize = 7.0; // pixels, whatever the zoom

    CCanvasGeometry() = default;
    CCanvasGeometry(QPointF originPx, double dpiX, double dpiY, double zoom)
        : m_origin(originPx), m_dpiX(dpiX), m_dpiY(dpiY), m_zoom(zoom) {}

    CDeviceMap Map() const { return CDeviceMap(m_origin, m_dpiX, m_dpiY, m_zoom); }
    QPointF Origin() const { return m_origin; }
    double Zoom() const { return m_zoom; }
    QRectF ToPixels(const BillRect& r) const { return Map().Rect(r); }
    QPointF ToPixels(double x, double y) const { return Map().Point(x, y); }
    // Nearest 0.1 mm of a canvas position and of a pixel distance.
    QPoint ToTenths(QPointF px) const;
    int DxToTenths(double px) const;
    int DyToTenths(double py) const;

    // Whether a press at p catches the part drawn at partPx. Frames and lines are caught near their
    // strokes only, so that the parts inside a frame and the empty page around a line stay reachable.
    static bool Hits(int partType, const BillRect& rect, const QRectF& partPx, QPointF p);
    static constexpr double kStrokeSlack = 4.0; // pixels

    static QRectF HandleRect(const QRectF& partPx, int handle);
    // The handle of partPx under p, or NoHandle.
    static int HandleAt(const QRectF& partPx, QPointF p);
    // r with the edges that the handle drags moved by (dx, dy), never smaller than minSize. A line's
    // rectangle may run backwards (its corners are its ends): the handles act on the box it spans and the
    // direction is kept.
    static BillRect Resized(const BillRect& r, int handle, int dx, int dy, int minSize = 1);

private:
    QPointF m_origin;
    double m_dpiX = 96;
    double m_dpiY = 96;
    double m_zoom = 1.0;
};
