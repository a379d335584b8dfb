/*
 * A scroll area that hosts the bill canvas and wires it to a formex, an undo history, a fill
 * controller and a design controller. It also places two rulers in the viewport margins. Edits
 * that touch several parts are wrapped in a CHistoryStep, so the formex calls inside undo
 * together. The formex's signals drive canvas resizing and repaints of the canvas and rulers, and
 * controller and history signals are forwarded as the editor's own. Mode, zoom, clipboard, lock
 * and history calls pass on to the object that handles each concern.
 */
#include "BillEditor.h"

#include "BillCanvas.h"
#include "DesignController.h"
#include "EditorHistory.h"
#include "FillController.h"
#include "HistoryStep.h"
#include "PartClipboard.h"
#include "RulerBar.h"
#include "billform/Formex.h"

#include <QApplication>
#include <QClipboard>
#include <QMetaMethod>
#include <QMimeData>
#include <QScrollBar>
#include <QWheelEvent>

CBillEditor::CBillEditor(CFormex* formex, QWidget* parent)
    : QScrollArea(parent), m_formex(formex ? formex : new CFormex(this)) {
    m_canvas = new CBillCanvas(m_formex);
    setWidget(m_canvas);
    // A non-resizable widget keeps the canvas at its size hint, so a page larger than the view
    // scrolls.
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Mid);
    m_history = new CEditorHistory(m_formex, this);
    // Both controllers share this lambda, so they always map through the canvas's current zoom and
    // DPI.
    auto geometry = [this] { return m_canvas->Geometry(); };
    m_fill = new CFillController(m_formex, m_canvas, geometry, this);
    CDesignController::Hooks hooks;
    hooks.geometry = geometry;
    hooks.scrollBy = [this](QPoint d) {
        // Shifts both scroll bars by the delta, and the bars clamp values past their range.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + d.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + d.y());
    };
    hooks.repaint = [this] { m_canvas->update(); };
    hooks.setCursor = [this](Qt::CursorShape shape) { m_canvas->setCursor(shape); };
    m_designer = new CDesignController(m_formex, m_history, hooks, this);
    m_canvas->SetControllers(m_fill, m_designer);
    // The rulers read the page where it currently lies in the viewport.
    auto viewGeometry = [this] {
        const CCanvasGeometry g = m_canvas->Geometry();
        // Adding the canvas position puts the origin where the page now lies in the viewport, so
        // scrolling moves the ruler marks with it.
        return CCanvasGeometry(g.Origin() + m_canvas->pos(), m_canvas->logicalDpiX(), m_canvas->logicalDpiY(),
                               g.Zoom());
    };
    m_hRuler = new CRulerBar(
        Qt::Horizontal, viewGeometry, [this] { return m_formex->Document().width; }, this);
    m_vRuler = new CRulerBar(
        Qt::Vertical, viewGeometry, [this] { return m_formex->Document().height; }, this);
    // The rulers mark where the selection lies.
    auto extent = [this](bool horizontal) {
        // Gives the selection's span along one axis from normalised rects. An empty selection, or
        // one whose ids all name no part, gives (0, 0).
        int from = 0, to = 0;
        bool first = true;
        for (int id : m_formex->Selection()) {
            const CBillPart* p = m_formex->Document().Part(id);
            if (!p)
                continue;
            const BillRect r = p->Rect().Normalized();
            const int a = horizontal ? r.left : r.top, b = horizontal ? r.right : r.bottom;
            from = first ? a : qMin(from, a);
            to = first ? b : qMax(to, b);
            first = false;
        }
        return QPair<int, int>(from, to);
    };
    m_hRuler->SetMarkedRange([extent] { return extent(true); });
    m_vRuler->SetMarkedRange([extent] { return extent(false); });
    // The rulers start hidden; SetRulerVisible shows them and reserves their room.
    m_hRuler->hide();
    m_vRuler->hide();
    // Focus given to the editor goes to the canvas.
    setFocusProxy(m_canvas);
    Connect();
}

void CBillEditor::Connect() {
    // A document change resizes the canvas and places the rulers again, while part, value and
    // selection changes only repaint.
    connect(m_formex, &CFormex::DocumentChanged, m_canvas, &CBillCanvas::UpdateSize);
    connect(m_formex, &CFormex::DocumentChanged, this, &CBillEditor::PlaceRulers);
    connect(m_formex, &CFormex::PartChanged, m_canvas, qOverload<>(&QWidget::update));
    connect(m_formex, &CFormex::PartValueChanged, m_canvas, qOverload<>(&QWidget::update));
    connect(m_formex, &CFormex::SelectionChanged, m_canvas, qOverload<>(&QWidget::update));
    connect(m_formex, &CFormex::SelectionChanged, this, &CBillEditor::SelectionChanged);
    // Selection, document and part changes repaint both rulers because the marked range or page
    // length may move.
    for (auto signal : {&CFormex::SelectionChanged, &CFormex::DocumentChanged})
        connect(m_formex, signal, this, [this] {
            m_hRuler->update();
            m_vRuler->update();
        });
    connect(m_formex, &CFormex::PartChanged, this, [this] {
        m_hRuler->update();
        m_vRuler->update();
    });
    // An open hand shows for the hand tool and a cross while an insert type is chosen
    // (non-negative); otherwise the cursor is an arrow.
    connect(m_formex, &CFormex::ToolChanged, this, [this] {
        m_canvas->setCursor(m_formex->GetToolMode() == CFormex::ToolHand ? Qt::OpenHandCursor
                            : m_formex->GetInsertType() >= 0             ? Qt::CrossCursor
                                                                         : Qt::ArrowCursor);
    });
    // The fill controller's signals leave the editor as its own signals of the same names.
    connect(m_fill, &CFillController::ValueChanged, this, &CBillEditor::ValueChanged);
    connect(m_fill, &CFillController::DropDownRowChosen, this, &CBillEditor::DropDownRowChosen);
    connect(m_fill, &CFillController::BaseFieldChosen, this, &CBillEditor::BaseFieldChosen);
    connect(m_fill, &CFillController::UnitPicked, this, &CBillEditor::UnitPicked);
    connect(m_designer, &CDesignController::PartPicked, this, &CBillEditor::PartPicked);
    connect(m_designer, &CDesignController::DeleteRequested, this, &CBillEditor::OnDeleteKey);
    connect(m_designer, &CDesignController::ClipboardRequested, this, &CBillEditor::OnClipboard);
    connect(m_history, &CEditorHistory::PartPropertiesChanged, this, &CBillEditor::PartPropertiesChanged);
    connect(m_history, &CEditorHistory::PartRenamed, this, &CBillEditor::PartRenamed);
    connect(m_history, &CEditorHistory::PartsAdded, this, &CBillEditor::PartsAdded);
    connect(m_history, &CEditorHistory::PartsRemoved, this, &CBillEditor::PartsRemoved);
    connect(m_history, &CEditorHistory::ModifiedChanged, this, &CBillEditor::ModifiedChanged);
}

void CBillEditor::SetMode(Mode mode) {
    // Every mode change cancels any design gesture in progress. The fill controller is closed only
    // on entering design mode and is read-only only in ReadOnlyMode.
    m_designer->Cancel();
    if (mode == DesignMode)
        m_fill->Close();
    m_mode = mode;
    m_fill->SetReadOnly(mode == ReadOnlyMode);
    m_canvas->SetDesignMode(mode == DesignMode);
}

void CBillEditor::SetZoom(double zoom) {
    // The zoom is clamped to kMinZoom..kMaxZoom, then the fill controller is told to reposition.
    m_formex->SetZoom(qBound(kMinZoom, zoom, kMaxZoom));
    m_fill->Reposition();
}

double CBillEditor::Zoom() const {
    return m_formex->Zoom();
}

void CBillEditor::ZoomWholePage() {
    // The page sits inside the canvas's margins; the rulers, when shown, already take their room from the
    // viewport.
    const int reserve = 2 * CBillCanvas::kMargin;
    const double dpiX = m_canvas->logicalDpiX(), dpiY = m_canvas->logicalDpiY();
    const double pageW = BillUnits::TenthsToDots(m_formex->Document().width, dpiX);
    const double pageH = BillUnits::TenthsToDots(m_formex->Document().height, dpiY);
    const QSize room = viewport()->size() - QSize(reserve, reserve);
    if (pageW <= 0 || pageH <= 0 || room.width() <= 0 || room.height() <= 0)
        return;
    // Example: a 400 by 300 pixel page in a 620 by 520 viewport leaves 600 by 500 room, giving
    // min(1.5, 1.667) = 1.5.
    const double zoom = qMin(room.width() / pageW, room.height() / pageH);
    if (zoom != 1.0)
        SetZoom(zoom);
}

void CBillEditor::StepZoom(bool in) {
    static const double levels[] = {0.2, 0.5, 0.8, 0.9, 1.0, 1.5, 2.0, 3.0};
    const double now = Zoom();
    // Zooming in takes the first level above the current zoom and zooming out the last level below
    // it, with 1e-6 slack for float error. Past the ends it goes to kMaxZoom or kMinZoom. Example:
    // from 0.85, in gives 0.9 and out gives 0.8.
    double next = in ? kMaxZoom : kMinZoom;
    for (double level : levels) {
        if (in && level > now + 1e-6) {
            next = level;
            break;
        }
        if (!in && level < now - 1e-6)
            next = level;
    }
    SetZoom(next);
}

void CBillEditor::wheelEvent(QWheelEvent* event) {
    // Ctrl with the wheel zooms one level per event and never scrolls. A purely horizontal Ctrl
    // wheel is accepted and changes nothing.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() != 0)
            StepZoom(event->angleDelta().y() > 0);
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

void CBillEditor::SetRulerVisible(bool visible) {
    m_ruler = visible;
    const int t = visible ? CRulerBar::kThickness : 0;
    // Left and top viewport margins make the room the rulers are placed into.
    setViewportMargins(t, t, 0, 0);
    m_hRuler->setVisible(visible);
    m_vRuler->setVisible(visible);
    PlaceRulers();
}

bool CBillEditor::RulerVisible() const {
    return m_ruler;
}

void CBillEditor::PlaceRulers() {
    const QRect view = viewport()->geometry();
    const int t = CRulerBar::kThickness;
    // Each ruler sits just outside the viewport, within the margins above and to its left.
    m_hRuler->setGeometry(view.left(), view.top() - t, view.width(), t);
    m_vRuler->setGeometry(view.left() - t, view.top(), t, view.height());
    m_hRuler->update();
    m_vRuler->update();
}

void CBillEditor::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    PlaceRulers();
}

void CBillEditor::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    // Scrolling moves the page under the rulers, so they repaint.
    m_hRuler->update();
    m_vRuler->update();
}

void CBillEditor::SetGridVisible(bool visible) {
    m_canvas->SetGridVisible(visible);
}

void CBillEditor::SetGrid(int stepTenths, bool snap) {
    m_designer->SetGrid(stepTenths, snap);
    m_canvas->update();
}

void CBillEditor::ApplyDefaultTexts() {
    // Empty parts that have a defaultText get that text, all in one undo step. Parts already
    // holding a value keep it.
    CHistoryStep step(m_history);
    for (const CBillPart& p : m_formex->Document().Parts()) {
        const QString text = p.Text(QStringLiteral("defaultText"));
        if (!text.isEmpty() && p.PartText().isEmpty())
            m_formex->SetPartText(p.Id(), text);
    }
}

void CBillEditor::ActivatePart(int part) {
    // Activation is ignored in design mode.
    if (m_mode != DesignMode)
        m_fill->Activate(part);
}

int CBillEditor::CurrentPart() const {
    return m_fill->Current();
}

void CBillEditor::Copy() {
    // An empty selection leaves the clipboard as it was.
    if (m_formex->Selection().isEmpty())
        return;
    QApplication::clipboard()->setMimeData(
        CPartClipboard::ToMime(m_formex->Document(), m_formex->Selection()));
}

void CBillEditor::Cut() {
    Copy();
    DeleteSelection();
}

void CBillEditor::Paste() {
    CBillDocument parts;
    // Clipboard content that CPartClipboard cannot read leaves the document unchanged.
    if (!CPartClipboard::FromMime(QApplication::clipboard()->mimeData(), &parts))
        return;
    // Pasting where the same parts already lie would hide them: step aside until the place is free.
    auto occupied = [this, &parts](int shift) {
        for (const CBillPart& p : parts.Parts())
            for (const CBillPart& q : m_formex->Document().Parts())
                if (q.Type() == p.Type() && q.Rect() == p.Rect().Translated(shift, shift))
                    return true;
        return false;
    };
    int shift = 0;
    // Each step moves the copy 50 units right and down, and the search stops at 1000 even if that
    // place is taken. Example: parts already at offsets 0 and 50 give a shift of 100.
    while (occupied(shift) && shift < 1000)
        shift += 50;
    // All added parts and their properties undo as one step.
    CHistoryStep step(m_history);
    QList<int> added;
    for (const CBillPart& p : parts.Parts()) {
        const BillRect r = p.Rect().Translated(shift, shift);
        const int id = m_formex->AddPart(p.Type(), r.left, r.top, r.right, r.bottom);
        // Parts the formex does not add (id 0 or less) are skipped and left out of the selection.
        if (id <= 0)
            continue;
        m_formex->SetPartRect(id, 0, r.left, r.top, r.right, r.bottom); // lines keep their direction
        const QVariantMap& values = p.StoredValues();
        // Every stored property is copied onto the new part, and a sub-table row set here is
        // overwritten just below.
        for (auto it = values.begin(); it != values.end(); ++it)
            m_formex->SetPartProperty(id, it.key(), it.value());
        m_formex->SetPartName(id, p.Name()); // refused when the name is taken: the new default stays
        // Two parts must never share a sub-table cell: a pasted copy moves to the column's next free row.
        const QString table = p.Text("subTableName"), column = p.Text("subTableColName");
        if (!table.isEmpty() && !column.isEmpty())
            m_formex->SetPartProperty(id, "subTableRowNum", m_formex->FreeSubTableRow(table, column, id));
        m_formex->SetPartLocked(id, p.Locked());
        added << id;
    }
    // The pasted parts replace the previous selection.
    m_formex->SetSelection(added);
}

void CBillEditor::DeleteSelection() {
    CHistoryStep step(m_history);
    // The selection is taken as a copy, so the loop is unaffected if deleting changes the formex's
    // selection.
    const QList<int> selection = m_formex->Selection();
    for (int id : selection)
        m_formex->DeletePart(id);
}

void CBillEditor::SelectAll() {
    m_formex->SelectAll();
}

void CBillEditor::ClearSelection() {
    m_formex->SetSelection({});
}

bool CBillEditor::Arrange(int mode) {
    return m_formex->Arrange(mode);
}

bool CBillEditor::MoveBill(int left, int up) {
    return m_formex->MoveBill(left, up);
}

void CBillEditor::ToggleLock() {
    const QList<int> selection = m_formex->Selection();
    if (selection.isEmpty())
        return;
    // If any selected part is unlocked, all become locked. Only when every one is locked are they
    // all unlocked.
    bool anyUnlocked = false;
    for (int id : selection)
        anyUnlocked = anyUnlocked || !m_formex->GetPartLocked(id);
    CHistoryStep step(m_history);
    for (int id : selection)
        m_formex->SetPartLocked(id, anyUnlocked);
}

bool CBillEditor::MoveSelection(int dx, int dy) {
    return m_designer->MoveSelection(dx, dy);
}

void CBillEditor::Undo() {
    m_history->Undo();
}
void CBillEditor::Redo() {
    m_history->Redo();
}
bool CBillEditor::CanUndo() const {
    return m_history->CanUndo();
}
bool CBillEditor::CanRedo() const {
    return m_history->CanRedo();
}
bool CBillEditor::IsModified() const {
    return m_history->IsModified();
}
void CBillEditor::SetClean() {
    m_history->SetClean();
}
void CBillEditor::ResetHistory() {
    m_history->Reset();
}

void CBillEditor::OnDeleteKey() {
    // A connected DeleteRequested handler takes over deletion. With none connected, the selection
    // is deleted at once.
    if (isSignalConnected(QMetaMethod::fromSignal(&CBillEditor::DeleteRequested)))
        emit DeleteRequested();
    else
        DeleteSelection();
}

void CBillEditor::OnClipboard(int action) {
    // Action 0 cuts and 1 copies, and any other value pastes.
    if (action == 0)
        Cut();
    else if (action == 1)
        Copy();
    else
        Paste();
}
