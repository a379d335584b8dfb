/*
 * A widget that paints the note's page and routes mouse and key input to the fill controller or
 * the design controller. The formex supplies the document, zoom, selection and tool mode. Geometry
 * turns that zoom and the widget's logical DPI into a mapping with the page set kMargin pixels in.
 * Both controllers start null and the handlers call them directly, so SetControllers must come
 * before input or painting reaches them. Design mode paints grid, outlines and selection over the
 * face, picking paints only the selection, and filling frames the current part.
 */
#include "BillCanvas.h"

#include "DesignController.h"
#include "FillController.h"
#include "billform/Formex.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

CBillCanvas::CBillCanvas(CFormex* formex, QWidget* parent) : QWidget(parent), m_formex(formex) {
    // Strong focus lets the canvas take key presses from clicks and Tab.
    setFocusPolicy(Qt::StrongFocus);
    // WA_OpaquePaintEvent holds because paintEvent fills the whole rect before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateSize();
}

void CBillCanvas::SetControllers(CFillController* fill, CDesignController* design) {
    m_fill = fill;
    m_designer = design;
}

void CBillCanvas::SetDesignMode(bool design) {
    m_designMode = design;
    setMouseTracking(design); // hovering shows what a press would do
    // Leaving design mode drops any cursor the design controller set.
    if (!design)
        unsetCursor();
    update();
}

void CBillCanvas::SetGridVisible(bool visible) {
    m_grid = visible;
    update();
}

CCanvasGeometry CBillCanvas::Geometry() const {
    const double offset = kMargin;
    // The page's top-left corner sits kMargin pixels in from the widget's corner on both axes.
    return CCanvasGeometry(QPointF(offset, offset), logicalDpiX(), logicalDpiY(), m_formex->Zoom());
}

QSize CBillCanvas::sizeHint() const {
    const CCanvasGeometry g = Geometry();
    const QRectF page = g.ToPixels({0, 0, m_formex->Document().width, m_formex->Document().height});
    // The page is mapped to pixels and padded by kMargin on the right and bottom too, so the
    // margin surrounds the page.
    return QSize(int(std::ceil(page.right())) + kMargin, int(std::ceil(page.bottom())) + kMargin);
}

void CBillCanvas::UpdateSize() {
    // Called at construction and, through the editor, whenever the document changes, so the widget
    // tracks the page's size.
    resize(sizeHint());
    update();
}

bool CBillCanvas::event(QEvent* event) {
    // Tab moves between parts rather than leaving the note.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

bool CBillCanvas::Picking() const {
    // Picking is the formex's ToolLocked tool mode.
    return m_formex->GetToolMode() == CFormex::ToolLocked;
}

void CBillCanvas::mousePressEvent(QMouseEvent* event) {
    setFocus();
    // Picking parts for the scheme editors works the same over a note being filled or designed.
    if (m_designMode || Picking())
        m_designer->MousePress(event);
    else if (event->button() == Qt::LeftButton)
        m_fill->MousePress(event->position());
    update();
}

void CBillCanvas::mouseMoveEvent(QMouseEvent* event) {
    // Moves are only forwarded while designing.
    if (m_designMode)
        m_designer->MouseMove(event);
}

void CBillCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // Releases are only forwarded while designing.
    if (m_designMode)
        m_designer->MouseRelease(event);
}

void CBillCanvas::keyPressEvent(QKeyEvent* event) {
    const bool handled = m_designMode ? m_designer->KeyPress(event) : m_fill->KeyPress(event);
    // Keys the controller does not take go on to QWidget for normal handling.
    if (handled)
        update();
    else
        QWidget::keyPressEvent(event);
}

void CBillCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The Mid colour fills the margin around the page. The face is then drawn at the page origin,
    // and the mode's overlay goes on top.
    p.fillRect(rect(), palette().color(QPalette::Mid));
    const CCanvasGeometry g = Geometry();
    m_formex->PaintFace(&p, g.Origin());
    if (m_designMode) {
        if (m_grid)
            PaintGrid(p, g);
        PaintOutlines(p, g);
        PaintSelection(p, g);
    } else if (Picking()) {
        PaintSelection(p, g);
    } else {
        PaintCurrentPart(p, g);
    }
}

void CBillCanvas::PaintGrid(QPainter& p, const CCanvasGeometry& g) const {
    // Example: if 10 units map to 2 pixels, stride grows to 30 (6 pixels) and only every third
    // grid point is drawn.
    const int step = m_designer->GridStep();
    // Too dense a grid is noise: skip lines until they are at least 6 pixels apart.
    int stride = step;
    while (g.Map().DX(stride) < 6)
        stride += step;
    p.setPen(QPen(QColor(0, 0, 0, 70), 1));
    const CBillDocument& doc = m_formex->Document();
    // Points, not lines, are drawn at each stride, from the page origin to its far edges
    // inclusive.
    for (int x = 0; x <= doc.width; x += stride)
        for (int y = 0; y <= doc.height; y += stride)
            p.drawPoint(g.ToPixels(x, y));
}

// While designing every part shows where it lies, also an empty one without a frame, which the face alone
// would leave invisible until selected.
void CBillCanvas::PaintOutlines(QPainter& p, const CCanvasGeometry& g) const {
    // Painter state is saved and restored so the selection drawn next starts from unchanged
    // settings.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0, 0, 0, 110), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // Line parts get no outline box.
    for (const CBillPart& part : m_formex->Document().Parts())
        if (part.Type() != PartLine)
            p.drawRect(g.ToPixels(part.Rect()).normalized());
    p.restore();
}

void CBillCanvas::PaintSelection(QPainter& p, const CCanvasGeometry& g) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor accent = palette().color(QPalette::Highlight);
    // Selected ids that no longer name a part are skipped. Each remaining part gets a dashed
    // highlight frame and, outside picking, one handle per CCanvasGeometry handle.
    for (int id : m_formex->Selection()) {
        const CBillPart* part = m_formex->Document().Part(id);
        if (!part)
            continue;
        const QRectF r = g.ToPixels(part->Rect()).normalized();
        p.setPen(QPen(accent, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        if (Picking())
            continue; // a picked part is only outlined: nothing can be moved
        // Locked parts show hollow grey handles: they will not move.
        p.setPen(part->Locked() ? QPen(Qt::darkGray, 1) : QPen(Qt::white, 1));
        p.setBrush(part->Locked() ? QBrush(Qt::NoBrush) : QBrush(accent));
        for (int h = 0; h < CCanvasGeometry::HandleCount; ++h)
            p.drawRect(CCanvasGeometry::HandleRect(r, h));
    }
    // The rubber band and insert preview come from the design controller and are drawn wherever
    // the selection is, picking included.
    if (m_designer->HasRubberBand()) {
        QColor fill = accent;
        fill.setAlpha(40);
        p.setPen(QPen(accent, 1));
        p.setBrush(fill);
        p.drawRect(m_designer->RubberBandRect());
    }
    if (m_designer->HasInsertPreview()) {
        const BillRect r = m_designer->InsertPreview();
        p.setPen(QPen(accent, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // A line being inserted previews as the segment between its two corners, keeping its
        // direction. Other types preview as a normalised frame.
        if (m_formex->GetInsertType() == PartLine)
            p.drawLine(g.ToPixels(r.left, r.top), g.ToPixels(r.right, r.bottom));
        else
            p.drawRect(g.ToPixels(r).normalized());
    }
    p.restore();
}

void CBillCanvas::PaintCurrentPart(QPainter& p, const CCanvasGeometry& g) const {
    const int id = m_fill ? m_fill->Current() : 0;
    const CBillPart* part = m_formex->Document().Part(id);
    // No frame is drawn when there is no current part, while an editor is active, or when the
    // canvas lacks focus.
    if (!part || m_fill->ActiveEditor() || !hasFocus())
        return;
    p.save();
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // The frame sits one pixel outside the part so it does not cover the part's own border.
    p.drawRect(g.ToPixels(part->Rect()).normalized().adjusted(-1, -1, 1, 1));
    p.restore();
}
