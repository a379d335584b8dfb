#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <functional>

class CCanvasGeometry;
class CFormex;
class QKeyEvent;
class QWidget;

// Filling a note: the current part, its in-place editor, the Tab order and the events the printing
// window listens to. Only user edits raise ValueChanged; values the program sets do not.
class CFillController : public QObject {
    Q_OBJECT
public:
    CFillController(CFormex* formex, QWidget* canvas, std::function<CCanvasGeometry()> geometry,
                    QObject* parent = nullptr);

    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return m_readOnly; }
    int Current() const { return m_current; }
    QWidget* ActiveEditor() const { return m_editor; }
    // Makes the part current and opens its editor when it may be edited.
    void Activate(int part);
    // Writes the editor's value into the part and closes the editor; false, with the editor left open and
    // ValueRefused sent, when the part refuses the value.
    bool Commit();
    // Closes the editor and drops what was typed.
    void Cancel();
    // Commits and moves to the next (or previous) part of the Tab order, wrapping around.
    void Next(bool backwards = false);
    QList<int> TabOrder() const;
    bool IsEditable(int part) const;

    // Canvas events in fill mode; true when handled.
    bool MousePress(QPointF pos);
    bool KeyPress(QKeyEvent* event);
    void Reposition();
    void Close(); // leaves fill mode: commits and forgets the current part

signals:
    void ValueChanged(int part);
    void DropDownRowChosen(int part, int row);
    void BaseFieldChosen(int part, const QString& field);
    void UnitPicked(int part);
    void CurrentChanged(int part);
    // A value the part cannot hold (an impossible date, say): the editor stays open on it, marked.
    void ValueRefused(int part, const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int PartAt(QPointF pos) const;
    void Toggle(int part);
    bool SetValue(int part, const QString& value);
    void OpenEditor(int part);
    void DropStaleEditor();
    void OnRowChosen(int row);
    void ReportRow(int part, int row);

    CFormex* m_formex;
    QWidget* m_canvas;
    std::function<CCanvasGeometry()> m_geometry;
    QPointer<QWidget> m_editor;
    int m_current = 0;
    QString m_openValue; // the part's value when its editor opened
    bool m_readOnly = false;
};
