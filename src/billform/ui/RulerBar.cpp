/*
 * Paints a ruler along one edge of the view in 0.1 mm units. Each paint reads the geometry, page
 * length and marked range again through callbacks. It draws the marked range as a translucent
 * highlight, then ticks up to the page length with centimetre numbers, and last a border line
 * along the page side.
 */
#include "RulerBar.h"

#include "CanvasGeometry.h"

#include <QPainter>
#include <cmath>

CRulerBar::CRulerBar(Qt::Orientation orientation, std::function<CCanvasGeometry()> geometry,
                     std::function<int()> pageLength, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_geometry(std::move(geometry)),
      m_pageLength(std::move(pageLength)) {
    // Every paint fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CRulerBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    QFont font = p.font();
    font.setPointSizeF(7);
    p.setFont(font);
    const bool horizontal = m_orientation == Qt::Horizontal;
    const CDeviceMap map = m_geometry().Map();
    // Millimetre ticks when they are at least 3 pixels apart, else half centimetres only.
    const int minor = map.DX(10) >= 3 ? 10 : 50;
    const int band = horizontal ? height() : width();
    const int length = m_pageLength();
    if (m_range) {
        const auto [from, to] = m_range();
        // An empty or reversed range marks nothing.
        if (from < to) {
            QColor mark = palette().color(QPalette::Highlight);
            mark.setAlpha(60);
            const double a = horizontal ? map.X(from) : map.Y(from);
            const double b = horizontal ? map.X(to) : map.Y(to);
            p.fillRect(horizontal ? QRectF(a, 0, b - a, band) : QRectF(0, a, band, b - a), mark);
        }
    }
    for (int t = 0; t <= length; t += minor) {
        const int at = int(std::lround(horizontal ? map.X(t) : map.Y(t)));
        // Centimetre ticks nearly fill the band, half centimetres take half and millimetres a
        // quarter; a 22-pixel band gives 18, 11 and 5 pixels.
        const int len = t % 100 == 0 ? band - 4 : t % 50 == 0 ? band / 2 : band / 4;
        if (horizontal)
            p.drawLine(at, band - 1, at, band - 1 - len);
        else
            p.drawLine(band - 1, at, band - 1 - len, at);
        if (t % 100 == 0 && t > 0) {
            // The label is the whole number of centimetres, such as 3 at t = 300; zero is not
            // labelled.
            const QString label = QString::number(t / 100);
            if (horizontal)
                p.drawText(at + 2, 9, label);
            else
                p.drawText(2, at + 10, label);
        }
    }
    p.setPen(palette().color(QPalette::Mid));
    if (horizontal)
        p.drawLine(0, band - 1, width(), band - 1);
    else
        p.drawLine(band - 1, 0, band - 1, height());
}
