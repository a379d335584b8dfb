/*
 * Turns mouse and key input in design mode into edits made through CFormex. The press fixes
 * m_state from the tool mode, the insert type and what lies under the cursor. MouseMove acts on
 * that state, and MouseRelease finishes it and closes the undo step that the press or the first
 * real drag opened. Rectangles are kept in tenths and snapped to the grid when snapping is on.
 * Pixel tests go through the geometry from the hooks, which is fetched fresh on each event, so
 * zoom and scrolling are always current.
 */
#include "DesignController.h"

#include "EditorHistory.h"
#include "HistoryStep.h"
#include "billform/Formex.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

namespace {
// Measured as a Manhattan distance in pixels. It is used both to start a move and to tell a click
// from a drawn rectangle or a rubber band.
constexpr double kDragThreshold = 3.0; // pixels before a press becomes a move
// A click in insert mode (no rectangle drawn) inserts a part of this size.
constexpr int kDefaultWidth = 200;
constexpr int kDefaultHeight = 60;
} // namespace

CDesignController::CDesignController(CFormex* formex, CEditorHistory* history, Hooks hooks, QObject* parent)
    : QObject(parent), m_formex(formex), m_history(history), m_hooks(std::move(hooks)) {}

void CDesignController::SetGrid(int stepTenths, bool snap) {
    // Keeping the step at least 1 stops SnapValue from dividing by zero.
    m_grid = qMax(1, stepTenths);
    m_snap = snap;
}

int CDesignController::SnapValue(int v) const {
    if (!m_snap)
        return v;
    // lround rounds halves away from zero. With a grid of 50, 74 becomes 50, 75 becomes 100 and
    // -75 becomes -100.
    return int(std::lround(double(v) / m_grid)) * m_grid;
}

QPoint CDesignController::Snapped(QPoint t) const {
    return {SnapValue(t.x()), SnapValue(t.y())};
}

bool CDesignController::IsLocked(int part) const {
    return m_formex->GetPartLocked(part);
}

int CDesignController::PartAt(QPointF pos) const {
    const CCanvasGeometry g = m_hooks.geometry();
    const auto& parts = m_formex->Document().Parts();
    // Walks the parts in reverse so the part drawn last, which lies on top, wins. The result 0
    // stands for the empty page.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (CCanvasGeometry::Hits(it->Type(), it->Rect(), g.ToPixels(it->Rect()), pos))
            return it->Id();
    return 0;
}

void CDesignController::MousePress(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const CCanvasGeometry g = m_hooks.geometry();
    m_pressPx = m_nowPx = event->position();
    m_lastGlobal = event->globalPosition();
    m_pressTenths = g.ToTenths(m_pressPx);
    // The checks run in priority order: picking, then the hand tool, then insert mode, and only
    // then selection.
    if (m_formex->GetToolMode() == CFormex::ToolLocked) {
        // Picking for the scheme editors: choose, never move.
        if (const int part = PartAt(m_pressPx)) {
            m_formex->SetSelection({part});
            emit PartPicked(part);
        }
        return;
    }
    if (m_formex->GetToolMode() == CFormex::ToolHand) {
        m_state = Panning;
        m_hooks.setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (m_formex->GetInsertType() >= 0) {
        m_state = Inserting;
        // The start corner is snapped at once, so both the preview and the inserted part begin on
        // the grid.
        m_pressTenths = Snapped(m_pressTenths);
        return;
    }
    PressSelect(event);
}

void CDesignController::PressSelect(QMouseEvent* event) {
    const CCanvasGeometry g = m_hooks.geometry();
    // Handles of selected parts are tested before any part, so a handle that lies over another
    // part still resizes.
    for (int id : m_formex->Selection()) {
        const CBillPart* p = m_formex->Document().Part(id);
        const int handle = CCanvasGeometry::HandleAt(g.ToPixels(p->Rect()), m_pressPx);
        if (handle != CCanvasGeometry::NoHandle && !p->Locked()) {
            m_state = Resizing;
            m_handle = handle;
            m_target = id;
            m_startRects = {p->Rect()};
            // Resizing opens the undo step right at the press, while a move waits in Pressed until
            // the drag passes the threshold. That way a plain click records no step.
            m_history->Begin();
            m_stepOpen = true;
            return;
        }
    }
    const int part = PartAt(m_pressPx);
    const bool extend = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    QList<int> selection = m_formex->Selection();
    // A press on the empty page clears the selection unless Shift or Ctrl is held, then starts a
    // rubber band.
    if (!part) {
        if (!extend && !selection.isEmpty())
            m_formex->SetSelection({});
        m_state = RubberBand;
        return;
    }
    // Shift or Ctrl toggles the part in the selection and starts no drag.
    if (extend) {
        if (selection.contains(part))
            selection.removeAll(part);
        else
            selection.append(part);
        m_formex->SetSelection(selection);
        m_state = Idle;
        return;
    }
    // Pressing a part that is already selected keeps the whole selection, so a drag moves all of
    // it. MouseRelease trims it to this part if no drag follows.
    if (!selection.contains(part))
        m_formex->SetSelection({part});
    m_target = part;
    m_startSelection = m_formex->Selection();
    m_startRects.clear();
    // The start rectangles line up index by index with m_startSelection. Drag and Cancel rely on
    // that order.
    for (int id : m_startSelection)
        m_startRects << m_formex->Document().Part(id)->Rect();
    m_state = Pressed;
}

void CDesignController::MouseMove(QMouseEvent* event) {
    m_nowPx = event->position();
    const QPoint now = m_hooks.geometry().ToTenths(m_nowPx);
    switch (m_state) {
    case Pressed:
        if ((m_nowPx - m_pressPx).manhattanLength() < kDragThreshold)
            return;
        m_state = Moving;
        m_history->Begin();
        m_stepOpen = true;
        Drag(now);
        return;
    case Moving:
    case Resizing:
        Drag(now);
        return;
    case Panning: {
        // The delta comes from global positions, which do not shift as the view scrolls under the
        // cursor.
        const QPointF delta = m_lastGlobal - event->globalPosition();
        m_lastGlobal = event->globalPosition();
        m_hooks.scrollBy(delta.toPoint());
        return;
    }
    case RubberBand:
    case Inserting:
        // Nothing changes in the document here; the repaint only redraws the band or the preview
        // from m_nowPx.
        m_hooks.repaint();
        return;
    case Idle:
        Hover(m_nowPx);
        return;
    default:
        return;
    }
}

void CDesignController::Hover(QPointF pos) {
    if (m_formex->GetToolMode() == CFormex::ToolHand) {
        m_hooks.setCursor(Qt::OpenHandCursor);
        return;
    }
    if (m_formex->GetToolMode() == CFormex::ToolLocked) {
        m_hooks.setCursor(PartAt(pos) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    if (m_formex->GetInsertType() >= 0) {
        m_hooks.setCursor(Qt::CrossCursor);
        return;
    }
    const CCanvasGeometry g = m_hooks.geometry();
    // The cursor shapes are indexed by Handle, clockwise from TopLeft, so opposite corners share a
    // diagonal cursor.
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                             Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    for (int id : m_formex->Selection()) {
        const CBillPart* p = m_formex->Document().Part(id);
        const int handle =
            p ? CCanvasGeometry::HandleAt(g.ToPixels(p->Rect()), pos) : CCanvasGeometry::NoHandle;
        if (handle != CCanvasGeometry::NoHandle && !p->Locked()) {
            m_hooks.setCursor(shapes[handle]);
            return;
        }
    }
    const int part = PartAt(pos);
    m_hooks.setCursor(part && !IsLocked(part) ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void CDesignController::Drag(QPoint now) {
    // Offsets are taken from the press each time, not from the last move, so rounding never builds
    // up over a drag.
    int dx = now.x() - m_pressTenths.x();
    int dy = now.y() - m_pressTenths.y();
    if (m_state == Resizing) {
        const bool line = m_formex->GetPartType(m_target) == PartLine;
        const BillRect& s = m_startRects[0];
        // A line may shrink to zero width or height, which a horizontal or vertical line needs.
        // Any other part keeps at least one tenth.
        BillRect r = CCanvasGeometry::Resized(s, m_handle, dx, dy, line ? 0 : 1);
        // Only the edges the handle drags go to the grid.
        if (r.left != s.left)
            r.left = SnapValue(r.left);
        if (r.right != s.right)
            r.right = SnapValue(r.right);
        if (r.top != s.top)
            r.top = SnapValue(r.top);
        if (r.bottom != s.bottom)
            r.bottom = SnapValue(r.bottom);
        // Snapping can close a box. With a grid of 50, a right edge dragged to 20 snaps to 0 and,
        // with left at 0, the width becomes 0. Such a rect is skipped and the part keeps its last
        // size.
        if (line || (r.Width() > 0 && r.Height() > 0))
            m_formex->SetPartRect(m_target, 0, r.left, r.top, r.right, r.bottom);
        return;
    }
    // The pressed part's corner goes to the grid; the rest of the selection keeps its distance to it.
    const int at = m_startSelection.indexOf(m_target);
    if (at >= 0 && m_snap) {
        const BillRect& s = m_startRects[at];
        // For example, with s.left 30, dx 37 and a grid of 50, SnapValue(67) = 50, so dx becomes
        // 20 for every part.
        dx = SnapValue(s.left + dx) - s.left;
        dy = SnapValue(s.top + dy) - s.top;
    }
    for (int i = 0; i < m_startSelection.size(); ++i) {
        // Locked parts stay in the lists, so the indexes still match, but they are not moved.
        if (IsLocked(m_startSelection[i]))
            continue;
        const BillRect r = m_startRects[i].Translated(dx, dy);
        m_formex->SetPartRect(m_startSelection[i], 0, r.left, r.top, r.right, r.bottom);
    }
}

void CDesignController::MouseRelease(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_nowPx = event->position();
    const State state = m_state;
    // The state is reset before the finishing calls. Hover then sees Idle and sets the cursor for
    // what the next press would do.
    m_state = Idle;
    // A plain click inside a multiple selection, without dragging, picks out that one part.
    if (state == Pressed && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) &&
        m_formex->Selection().size() > 1)
        m_formex->SetSelection({m_target});
    if (state == Inserting)
        FinishInsert(m_hooks.geometry().ToTenths(m_nowPx));
    else if (state == RubberBand)
        FinishRubberBand(m_nowPx, event->modifiers());
    // Closes the step that the resize press or the start of a move opened. Inserting uses its own
    // step in InsertPart.
    if (m_stepOpen) {
        m_stepOpen = false;
        m_history->End();
    }
    Hover(m_nowPx);
    m_hooks.repaint();
}

BillRect CDesignController::InsertPreview() const {
    const QPoint end = Snapped(m_hooks.geometry().ToTenths(m_nowPx));
    // Not normalized, so the preview runs from the press corner toward the cursor in either
    // direction.
    return BillRect{m_pressTenths.x(), m_pressTenths.y(), end.x(), end.y()};
}

QRectF CDesignController::RubberBandRect() const {
    return QRectF(m_pressPx, m_nowPx).normalized();
}

void CDesignController::InsertByKeyboard() {
    // Below the last selected part, or at the page's top-left corner.
    QPoint at(50, 50);
    const QList<int>& selection = m_formex->Selection();
    if (const CBillPart* p = selection.isEmpty() ? nullptr : m_formex->Document().Part(selection.last())) {
        const BillRect r = p->Rect().Normalized();
        // The new part goes 50 tenths below the bottom edge of the last selected part and is
        // aligned with its left edge.
        at = QPoint(r.left, r.bottom + 50);
    }
    at = Snapped(at);
    InsertPart(m_formex->GetInsertType(), DefaultRect(m_formex->GetInsertType(), at));
}

BillRect CDesignController::DefaultRect(int type, QPoint at) {
    // A default line is horizontal, with zero height, running kDefaultWidth to the right.
    return type == PartLine ? BillRect{at.x(), at.y(), at.x() + kDefaultWidth, at.y()}
                            : BillRect{at.x(), at.y(), at.x() + kDefaultWidth, at.y() + kDefaultHeight};
}

void CDesignController::FinishInsert(QPoint endTenths) {
    const int type = m_formex->GetInsertType();
    const QPoint end = Snapped(endTenths);
    BillRect r{m_pressTenths.x(), m_pressTenths.y(), end.x(), end.y()};
    const bool clicked = (m_nowPx - m_pressPx).manhattanLength() < kDragThreshold;
    // A click gives a part of the default size whose top-left corner is at the snapped press
    // point. A line drawn by dragging keeps its corner order, which is its direction.
    if (clicked)
        r = DefaultRect(type, m_pressTenths);
    else if (type != PartLine)
        r = r.Normalized();
    // Both ends can snap to the same grid value. With a grid of 50, a drag from 0 to 20 gives
    // width 0, and then no part other than a line is inserted.
    if (type != PartLine && (r.Width() == 0 || r.Height() == 0))
        return;
    InsertPart(type, r);
}

void CDesignController::InsertPart(int type, const BillRect& r) {
    // The step object lives for the whole method, so the add, the line's rect and the new
    // selection all fall under it.
    CHistoryStep step(m_history);
    const int id = m_formex->AddPart(type, r.left, r.top, r.right, r.bottom);
    // An id of 0 or less means nothing was added. The selection and the insert type are then left
    // as they were.
    if (id <= 0)
        return;
    if (type == PartLine) // lines keep the direction they were drawn in
        m_formex->SetPartRect(id, 0, r.left, r.top, r.right, r.bottom);
    m_formex->SetSelection({id});
    // Leaves insert mode after one part, so the next press selects again.
    m_formex->SetInsertType(-1);
}

void CDesignController::FinishRubberBand(QPointF end, Qt::KeyboardModifiers mods) {
    const CCanvasGeometry g = m_hooks.geometry();
    const QRectF band = QRectF(m_pressPx, end).normalized();
    // A band under the threshold in both directions counts as a click on the empty page. The
    // selection that the press cleared stays cleared.
    if (band.width() < kDragThreshold && band.height() < kDragThreshold)
        return;
    QList<int> selection =
        (mods & (Qt::ShiftModifier | Qt::ControlModifier)) ? m_formex->Selection() : QList<int>();
    // Corner by corner: a horizontal or vertical line has an empty rectangle, which QRectF never "contains".
    for (const CBillPart& p : m_formex->Document().Parts()) {
        const QRectF r = g.ToPixels(p.Rect()).normalized();
        const bool inside = band.left() <= r.left() && r.right() <= band.right() && band.top() <= r.top() &&
                            r.bottom() <= band.bottom();
        if (inside && !selection.contains(p.Id()))
            selection << p.Id();
    }
    m_formex->SetSelection(selection);
}

bool CDesignController::MoveSelection(int dx, int dy) {
    CHistoryStep step(m_history);
    bool moved = false;
    for (int id : m_formex->Selection()) {
        const CBillPart* p = m_formex->Document().Part(id);
        if (!p || p->Locked())
            continue;
        const BillRect r = p->Rect().Translated(dx, dy);
        // The call comes before || moved so every part is moved, even after one has already
        // reported a change.
        moved = m_formex->SetPartRect(id, 0, r.left, r.top, r.right, r.bottom) || moved;
    }
    return moved;
}

void CDesignController::SelectNext(bool backwards) {
    const auto& parts = m_formex->Document().Parts();
    if (parts.empty())
        return;
    const int count = int(parts.size());
    const QList<int>& selection = m_formex->Selection();
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (!selection.isEmpty() && parts[i].Id() == selection.last())
            at = i;
    // Wraps at both ends. With 5 parts and the first selected, backwards gives (0 + 4) % 5 = 4. If
    // the last selected id is not found, it starts at the first part, or at the last when going
    // backwards.
    const int next = at < 0 ? (backwards ? count - 1 : 0) : (at + (backwards ? count - 1 : 1)) % count;
    m_formex->SetSelection({parts[next].Id()});
}

bool CDesignController::ResizeSelection(int dx, int dy) {
    CHistoryStep step(m_history);
    bool resized = false;
    for (int id : m_formex->Selection()) {
        const CBillPart* p = m_formex->Document().Part(id);
        if (!p || p->Locked())
            continue;
        const bool line = p->Type() == PartLine;
        const BillRect r =
            CCanvasGeometry::Resized(p->Rect(), CCanvasGeometry::BottomRight, dx, dy, line ? 0 : 1);
        resized = m_formex->SetPartRect(id, 0, r.left, r.top, r.right, r.bottom) || resized;
    }
    return resized;
}

void CDesignController::Cancel() {
    if (m_stepOpen) {
        // Put the parts back where the drag found them.
        for (int i = 0; i < m_startSelection.size() && m_state == Moving; ++i) {
            const BillRect& r = m_startRects[i];
            m_formex->SetPartRect(m_startSelection[i], 0, r.left, r.top, r.right, r.bottom);
        }
        if (m_state == Resizing) {
            const BillRect& r = m_startRects[0];
            m_formex->SetPartRect(m_target, 0, r.left, r.top, r.right, r.bottom);
        }
        m_stepOpen = false;
        // The step is closed after the rects are restored, so the undo step spans the whole drag
        // and its reversal.
        m_history->End();
    }
    m_state = Idle;
    m_hooks.repaint();
}

bool CDesignController::KeyPress(QKeyEvent* event) {
    // Returning false leaves the key to whoever handles it next.
    if (m_formex->GetToolMode() == CFormex::ToolLocked)
        return false; // picking changes nothing
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        SelectNext(event->key() == Qt::Key_Backtab);
        return true;
    }
    if (event->matches(QKeySequence::Undo)) {
        m_history->Undo();
        return true;
    }
    // Ctrl+Y and Ctrl+Shift+Z both redo on every platform: the desktop's own binding may offer only one.
    const QKeyCombination combo = event->keyCombination();
    if (event->matches(QKeySequence::Redo) || combo == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
        combo == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)) {
        m_history->Redo();
        return true;
    }
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Copy) ||
        event->matches(QKeySequence::Paste)) {
        emit ClipboardRequested(event->matches(QKeySequence::Cut)    ? 0
                                : event->matches(QKeySequence::Copy) ? 1
                                                                     : 2);
        return true;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        m_formex->SelectAll();
        return true;
    }
    const bool big = event->modifiers() & Qt::ShiftModifier;
    const bool resize =
        event->modifiers() & Qt::ControlModifier; // Ctrl+arrows move the right and bottom edges
    // A step of 5 or 50 tenths applies without snapping. With snapping it is one grid step, or ten
    // grid steps with Shift; a grid of 50 gives 50 or 500.
    const int step = m_snap ? (big ? m_grid * 10 : m_grid) : (big ? kBigStep : kStep);
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        break;
    }
    if (dx || dy) {
        // A held arrow key asks the history to merge the next step, so one hold can be undone with
        // one Undo.
        if (event->isAutoRepeat())
            m_history->MergeNextStep();
        if (resize)
            ResizeSelection(dx, dy);
        else
            MoveSelection(dx, dy);
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Delete:
        emit DeleteRequested();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Outside insert mode Enter is not handled here.
        if (m_formex->GetInsertType() < 0)
            return false;
        InsertByKeyboard();
        return true;
    case Qt::Key_Escape:
        // Escape drops the first thing that applies: a drag in progress, then insert mode, then
        // the selection.
        if (m_state != Idle)
            Cancel();
        else if (m_formex->GetInsertType() >= 0)
            m_formex->SetInsertType(-1);
        else
            m_formex->SetSelection({});
        return true;
    default:
        return false;
    }
}
