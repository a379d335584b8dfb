#pragma once

#include "CanvasGeometry.h"

#include <QWidget>

class CDesignController;
class CFillController;
class CFormex;

// The page on screen: the note's face drawn by the renderer at the zoom, and over it the design aids
// (grid, selection handles, rubber band). Input goes to the controller of the current mode.
class CBillCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 10;

    CBillCanvas(CFormex* formex, QWidget* parent = nullptr);
    void SetControllers(CFillController* fill, CDesignController* design);
    void SetDesignMode(bool design);
    bool DesignMode() const { return m_designMode; }
    void SetGridVisible(bool visible);
    bool GridVisible() const { return m_grid; }
    CCanvasGeometry Geometry() const;
    void UpdateSize();
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Picking() const;
    void PaintGrid(QPainter& p, const CCanvasGeometry& g) const;
    void PaintOutlines(QPainter& p, const CCanvasGeometry& g) const;
    void PaintSelection(QPainter& p, const CCanvasGeometry& g) const;
    void PaintCurrentPart(QPainter& p, const CCanvasGeometry& g) const;

    CFormex* m_formex;
    CFillController* m_fill = nullptr;
    CDesignController* m_designer = nullptr;
    bool m_designMode = false;
    bool m_grid = false;
};
