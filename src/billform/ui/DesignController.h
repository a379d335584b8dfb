#pragma once

#include "CanvasGeometry.h"
#include "billform/BillTypes.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <functional>

class CEditorHistory;
class CFormex;
class QKeyEvent;
class QMouseEvent;

// Design mode as an explicit state machine: a press decides what a drag will do (move the selection,
// resize by a handle, draw a new part, stretch a rubber band, scroll with the hand), the moves carry it
// out and the release finishes it as one undo step.
class CDesignController : public QObject {
    Q_OBJECT
public:
    enum State { Idle, Pressed, Moving, Resizing, RubberBand, Inserting, Panning };

    struct Hooks {
        std::function<CCanvasGeometry()> geometry;
        std::function<void(QPoint)> scrollBy; // hand tool
        std::function<void()> repaint;
        std::function<void(Qt::CursorShape)> setCursor;
    };

    CDesignController(CFormex* formex, CEditorHistory* history, Hooks hooks, QObject* parent = nullptr);

    State CurrentState() const { return m_state; }
    void SetGrid(int stepTenths, bool snap);
    int GridStep() const { return m_grid; }
    bool Snap() const { return m_snap; }
    // Keyboard nudge: arrows move (Ctrl+arrows resize) by kStep, with Shift by kBigStep, or by the grid
    // when snapping.
    static constexpr int kStep = 5;
    static constexpr int kBigStep = 50;

    void MousePress(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseRelease(QMouseEvent* event);
    bool KeyPress(QKeyEvent* event);
    void Cancel();

    // What the canvas draws over the page while a drag is in progress (pixels).
    QRectF RubberBandRect() const;
    bool HasRubberBand() const { return m_state == RubberBand; }
    bool HasInsertPreview() const { return m_state == Inserting; }
    BillRect InsertPreview() const;

    // Moves the unlocked parts of the selection; returns whether anything moved.
    bool MoveSelection(int dx, int dy);
    // Moves the right and bottom edges of the unlocked parts of the selection.
    bool ResizeSelection(int dx, int dy);

signals:
    void PartPicked(int part); // tool mode 3
    void DeleteRequested();
    void ClipboardRequested(int action); // 0 cut, 1 copy, 2 paste

private:
    int PartAt(QPointF pos) const;
    int SnapValue(int v) const;
    QPoint Snapped(QPoint tenths) const;
    void PressSelect(QMouseEvent* event);
    void Drag(QPoint nowTenths);
    void FinishInsert(QPoint endTenths);
    void InsertByKeyboard(); // Enter in insert mode: a part of the default size
    void InsertPart(int type, const BillRect& r);
    static BillRect DefaultRect(int type, QPoint at);
    void FinishRubberBand(QPointF end, Qt::KeyboardModifiers mods);
    bool IsLocked(int part) const;
    void SelectNext(bool backwards);
    void Hover(QPointF pos); // the cursor tells what a press would do // Tab walks through the parts in
                             // drawing order

    CFormex* m_formex;
    CEditorHistory* m_history;
    Hooks m_hooks;
    State m_state = Idle;
    QPointF m_pressPx;
    QPointF m_lastGlobal;
    QPointF m_nowPx;
    QPoint m_pressTenths;
    int m_handle = CCanvasGeometry::NoHandle;
    int m_target = 0;             // the part whose handle is dragged, or that was pressed
    QList<BillRect> m_startRects; // the selection's rects at the press
    QList<int> m_startSelection;
    int m_grid = 50;
    bool m_snap = false;
    bool m_stepOpen = false;
};
