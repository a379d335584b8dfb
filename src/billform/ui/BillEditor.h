#pragma once

#include <QList>
#include <QScrollArea>

class CBillCanvas;
class CDesignController;
class CEditorHistory;
class CFillController;
class CFormex;
class CRulerBar;

// The bill-form control's window: a note face to fill in, to browse read-only, or to design. It drives
// the template only through CFormex, so every caller of the control sees the same state.
//
// Filling: click a part or type on it; Tab/Shift+Tab and Enter move along the Tab order, Escape drops
// the edit, Space toggles a check box, Shift+Enter breaks a line in multi-line text, F2 asks for the
// unit picker. Design: click, Shift/Ctrl+click and rubber band select; drag moves, handles resize;
// arrows move and Ctrl+arrows resize (Shift: larger steps); Tab walks the parts; in insert mode Enter
// inserts a part of the default size below the selection; Delete, Ctrl+A, Ctrl+X/C/V, Ctrl+Z/Ctrl+Y,
// Escape. Ctrl+wheel zooms in both modes.
class CBillEditor : public QScrollArea {
    Q_OBJECT
public:
    enum Mode { FillMode, ReadOnlyMode, DesignMode };
    static constexpr double kMinZoom = 0.2;
    static constexpr double kMaxZoom = 3.0;

    // Uses formex when given (not owned), else a control of its own.
    explicit CBillEditor(CFormex* formex = nullptr, QWidget* parent = nullptr);

    CFormex* Formex() const { return m_formex; }
    CBillCanvas* Canvas() const { return m_canvas; }
    CEditorHistory* History() const { return m_history; }
    CFillController* Filling() const { return m_fill; }
    CDesignController* Designing() const { return m_designer; }

    void SetMode(Mode mode);
    Mode CurrentMode() const { return m_mode; }

    // View
    void SetZoom(double zoom); // clamped to 20%..300%
    double Zoom() const;
    // The zoom at which the whole page fits the window.
    void ZoomWholePage();
    // The next zoom level up or down (20% 50% 80% 90% 100% 150% 200% 300%).
    void StepZoom(bool in);
    void SetRulerVisible(bool visible);
    bool RulerVisible() const;
    void SetGridVisible(bool visible);
    void SetGrid(int stepTenths, bool snap);

    // Filling
    // Fills every empty part that has a default text.
    void ApplyDefaultTexts();
    void ActivatePart(int part);
    int CurrentPart() const;

    // Design: each call is one undo step
    void Cut();
    void Copy();
    void Paste();
    void DeleteSelection();
    void SelectAll();
    void ClearSelection();
    bool Arrange(int mode);
    bool MoveBill(int left, int up);
    void ToggleLock();
    bool MoveSelection(int dx, int dy);
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    bool IsModified() const;
    void SetClean();
    // Forgets the steps so far (a new template does this by itself).
    void ResetHistory();

signals:
    // Filling: only what the user does, not values set by the program
    void ValueChanged(int part);
    void DropDownRowChosen(int part, int row);
    void BaseFieldChosen(int part, const QString& field);
    void UnitPicked(int part);
    // Design
    void PartPicked(int part);
    void SelectionChanged();
    void PartPropertiesChanged(int part);
    void PartRenamed(int part, const QString& oldName, const QString& newName);
    void PartsAdded(const QList<int>& parts);
    void PartsRemoved(const QList<int>& parts);
    void ModifiedChanged(bool modified);
    // The Delete key; when nothing listens the selection is deleted at once.
    void DeleteRequested();

protected:
    void wheelEvent(QWheelEvent* event) override; // Ctrl+wheel zooms
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void Connect();
    void OnDeleteKey();
    void OnClipboard(int action);
    void PlaceRulers();

    CFormex* m_formex;
    CBillCanvas* m_canvas;
    CEditorHistory* m_history;
    CFillController* m_fill;
    CDesignController* m_designer;
    CRulerBar* m_hRuler;
    CRulerBar* m_vRuler;
    bool m_ruler = false;
    Mode m_mode = FillMode;
};
