/*
 * Converts between canvas pixels and the bill's tenth units at the current zoom, and tests where a
 * press lands on a part or on one of its resize handles. ToTenths first subtracts the page origin
 * and so maps positions, while DxToTenths and DyToTenths scale plain distances. The static helpers
 * work on rectangles already mapped to pixels, except Resized, which works in tenths and needs no
 * geometry object.
 */
#include "CanvasGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

QPoint CCanvasGeometry::ToTenths(QPointF px) const {
    return {DxToTenths(px.x() - m_origin.x()), DyToTenths(px.y() - m_origin.y())};
}

int CCanvasGeometry::DxToTenths(double px) const {
    // Rounds to the nearest tenth. For example, at 96 dpi and zoom 2, 48 pixels become 48 *
    // kTenthsPerInch / 192, a quarter of kTenthsPerInch.
    return int(std::lround(px * BillUnits::kTenthsPerInch / (m_dpiX * m_zoom)));
}

int CCanvasGeometry::DyToTenths(double py) const {
    return int(std::lround(py * BillUnits::kTenthsPerInch / (m_dpiY * m_zoom)));
}

bool CCanvasGeometry::Hits(int partType, const BillRect& rect, const QRectF& partPx, QPointF p) {
    const double slack = kStrokeSlack;
    const QRectF box = partPx.normalized();
    // Anything further than the slack outside the box is rejected first, for every part type.
    if (!box.adjusted(-slack, -slack, slack, slack).contains(p))
        return false;
    // A frame is caught only in the band of slack pixels on either side of its border. For a
    // 100×50 box at the origin, a press at (50, 25) lies in the shrunken inner box and misses,
    // while one at (2, 25) hits.
    if (partType == PartRectangle)
        return !box.adjusted(slack, slack, -slack, -slack).contains(p);
    if (partType != PartLine)
        return true;
    // The line runs between the corners the rectangle names, in its own direction.
    const QPointF a(rect.left <= rect.right ? box.left() : box.right(),
                    rect.top <= rect.bottom ? box.top() : box.bottom());
    const QPointF b(rect.left <= rect.right ? box.right() : box.left(),
                    rect.top <= rect.bottom ? box.bottom() : box.top());
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // t is the press projected onto the segment and clamped to [0, 1], so the nearest point never
    // lies past either end. A zero-length line falls back to its start point.
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + ab * t;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y()) <= slack;
}

QRectF CCanvasGeometry::HandleRect(const QRectF& r, int handle) {
    const double xs[] = {r.left(), r.center().x(), r.right()};
    const double ys[] = {r.top(), r.center().y(), r.bottom()};
    // Maps each handle index clockwise onto a 3×3 grid of edges and centres. Right (3) takes
    // column 2 and row 1, which is the middle of the right edge. handle must be 0..HandleCount-1.
    static const int col[] = {0, 1, 2, 2, 2, 1, 0, 0};
    static const int row[] = {0, 0, 0, 1, 2, 2, 2, 1};
    const double h = kHandleSize;
    return QRectF(xs[col[handle]] - h / 2, ys[row[handle]] - h / 2, h, h);
}

int CCanvasGeometry::HandleAt(const QRectF& partPx, QPointF p) {
    const QRectF r = partPx.normalized();
    // Each handle square is grown by one pixel. Handles are tried in clockwise order from TopLeft,
    // so on a tiny part where squares overlap, the earlier handle wins.
    for (int h = 0; h < HandleCount; ++h)
        if (HandleRect(r, h).adjusted(-1, -1, 1, 1).contains(p))
            return h;
    return NoHandle;
}

BillRect CCanvasGeometry::Resized(const BillRect& in, int handle, int dx, int dy, int minSize) {
    BillRect r = in.Normalized();
    const bool left = handle == TopLeft || handle == BottomLeft || handle == Left;
    const bool right = handle == TopRight || handle == BottomRight || handle == Right;
    const bool top = handle == TopLeft || handle == Top || handle == TopRight;
    const bool bottom = handle == BottomLeft || handle == Bottom || handle == BottomRight;
    // The clamp keeps the dragged edge at least minSize from the opposite one. For left 0, right
    // 100, the Left handle and dx 150, left becomes min(150, 99) = 99.
    if (left)
        r.left = std::min(r.left + dx, r.right - minSize);
    if (right)
        r.right = std::max(r.right + dx, r.left + minSize);
    if (top)
        r.top = std::min(r.top + dy, r.bottom - minSize);
    if (bottom)
        r.bottom = std::max(r.bottom + dy, r.top + minSize);
    // The work was done on the normalized box, so the swaps restore a backwards line's order. The
    // ends keep their direction, and the handle still acts on the box's visible edge.
    if (in.left > in.right)
        std::swap(r.left, r.right);
    if (in.top > in.bottom)
        std::swap(r.top, r.bottom);
    return r;
}
