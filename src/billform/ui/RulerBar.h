#pragma once

#include <QPair>
#include <QWidget>
#include <functional>

class CCanvasGeometry;

// A ruler in centimetres along the top or left edge of the editor's window. It stays put while the
// page scrolls, so it reads the page's position at every paint.
class CRulerBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThickness = 22; // pixels

    // geometry: the page's mapping in the viewport's coordinates, which the bar shares along its length
    CRulerBar(Qt::Orientation orientation, std::function<CCanvasGeometry()> geometry,
              std::function<int()> pageLength, QWidget* parent);
    // The extent to mark on the ruler (the selection), in 0.1 mm; an invalid range marks nothing.
    void SetMarkedRange(std::function<QPair<int, int>()> range) { m_range = std::move(range); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    std::function<CCanvasGeometry()> m_geometry;
    std::function<int()> m_pageLength; // 0.1 mm
    std::function<QPair<int, int>()> m_range;
};
