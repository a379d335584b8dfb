/*
 * Drives in-place filling of a form: it tracks a current part, opens an editor widget over it and
 * writes the editor's value back through the control. Activate commits any open editor before it
 * moves. Commit either writes the value or keeps the editor open and marked when the part refuses
 * it, and Cancel discards the editor. Mouse clicks, Tab order and keys all lead into Activate and
 * Next, and an event filter on the editor and its children sends keys back to KeyPress. Signals
 * from the control cancel an editor whose part vanished, became read-only or had its value changed
 * under it.
 */
#include "FillController.h"

#include "CanvasGeometry.h"
#include "PartEditors.h"
#include "billform/Formex.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>
#include <climits>

CFillController::CFillController(CFormex* formex, QWidget* canvas, std::function<CCanvasGeometry()> geometry,
                                 QObject* parent)
    : QObject(parent), m_formex(formex), m_canvas(canvas), m_geometry(std::move(geometry)) {
    // A request from the control to end editing commits the open editor like any other move.
    connect(formex, &CFormex::EditEnding, this, &CFillController::Commit);
    // A new template, an undo or the program may remove the part being edited or change its value
    // under the editor; the editor must not write a stale value back.
    connect(formex, &CFormex::DocumentChanged, this, [this] {
        // Id 0 stands for no current part; a current part that left the document is dropped and
        // announced.
        if (m_current && !m_formex->Document().Part(m_current)) {
            Cancel();
            m_current = 0;
            emit CurrentChanged(0);
        }
        // The part's rectangle or the zoom may have changed, so the editor is placed again.
        DropStaleEditor();
        Reposition();
    });
    connect(formex, &CFormex::PartValueChanged, this, [this](int part) {
        if (part == m_current)
            DropStaleEditor();
    });
    // The printing window fills drop-down lists while the note is on screen, possibly under an open list.
    connect(formex, &CFormex::PartChanged, this, [this](int part) {
        if (part != m_current || !m_editor)
            return;
        if (!IsEditable(part)) { // made read-only under the editor
            Cancel();
            return;
        }
        auto* box = qobject_cast<QComboBox*>(m_editor.data());
        if (!box)
            return;
        // Refilling the list clears its edit text, so the typed text is saved first and put back
        // with no row selected.
        const QString typed = box->currentText();
        box->clear();
        box->addItems(m_formex->GetPartItems(part));
        box->setCurrentIndex(-1);
        box->setEditText(typed);
    });
}

void CFillController::SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (readOnly)
        Cancel();
}

bool CFillController::IsEditable(int part) const {
    const CBillPart* p = m_formex->Document().Part(part);
    // Editable only when the part exists, filling is not read-only, the tool is not locked, the
    // type is fillable, the part's own readOnly flag is off and its value is not computed.
    return p && !m_readOnly && m_formex->GetToolMode() != CFormex::ToolLocked &&
           CPartEditors::IsFillable(p->Type()) && !p->Bool("readOnly") && !m_formex->IsPartComputed(part);
}

QList<int> CFillController::TabOrder() const {
    struct Stop {
        qint64 order;
        int index;
        int id;
    };
    const auto& parts = m_formex->Document().Parts();
    // Reading position: top to bottom, then left to right.
    auto before = [](const CBillPart& a, const CBillPart& b) {
        return a.Rect().top != b.Rect().top ? a.Rect().top < b.Rect().top : a.Rect().left < b.Rect().left;
    };
    QList<Stop> stops;
    for (int i = 0; i < int(parts.size()); ++i) {
        const CBillPart& p = parts[i];
        if (!IsEditable(p.Id()))
            continue;
        // Numbered parts in their order; a part without a Tab position comes after them, in drawing order.
        qint64 order = p.Int("tabOrder") > 0 ? 2LL * p.Int("tabOrder") : LLONG_MAX;
        // A date has no Tab position of its own: it goes just before the first numbered part that follows it
        // on the form, so an issue date at the top is not left for last.
        if (!p.HasProperty(QStringLiteral("tabOrder"))) {
            // Numbered part n gets order 2n, which leaves the odd slot 2n-1 free for a part
            // lacking the property that reads before it. Example: parts numbered 1 and 2 get 2 and
            // 4; an unnumbered part between them in reading order gets 2*2-1 = 3, and one above
            // both gets 1. A part that has the property at 0 or below stays at LLONG_MAX.
            for (const CBillPart& q : parts)
                if (q.Int("tabOrder") > 0 && IsEditable(q.Id()) && before(p, q))
                    order = std::min(order, 2LL * q.Int("tabOrder") - 1);
        }
        stops.append({order, i, p.Id()});
    }
    // Ties, such as all unnumbered parts at LLONG_MAX, keep their document index, which is drawing
    // order.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    QList<int> ids;
    for (const Stop& s : stops)
        ids << s.id;
    return ids;
}

void CFillController::Activate(int part) {
    // Activating the part already being edited does nothing.
    if (part == m_current && m_editor)
        return;
    // A refused value keeps the focus on its part, and the move is dropped.
    if (!Commit())
        return;
    // An unknown id leaves no part current.
    m_current = m_formex->Document().Part(part) ? part : 0;
    emit CurrentChanged(m_current);
    if (m_current && IsEditable(m_current))
        OpenEditor(m_current);
    else
        m_canvas->setFocus();
    m_canvas->update();
}

void CFillController::OpenEditor(int part) {
    const CBillPart* p = m_formex->Document().Part(part);
    QWidget* editor = CPartEditors::Create(*p, m_canvas);
    if (!editor) {
        m_canvas->setFocus();
        return;
    }
    m_editor = editor;
    // The value at opening lets DropStaleEditor notice a change made from outside while the editor
    // is open.
    m_openValue = p->PartText();
    editor->installEventFilter(this);
    for (QWidget* child : editor->findChildren<QWidget*>())
        child->installEventFilter(this);
    if (auto* box = qobject_cast<QComboBox*>(editor))
        connect(box, &QComboBox::activated, this, &CFillController::OnRowChosen);
    Reposition();
    editor->show();
    editor->setFocus();
}

void CFillController::DropStaleEditor() {
    if (m_editor && m_formex->GetPartText(m_current) != m_openValue)
        Cancel();
}

void CFillController::Reposition() {
    if (!m_editor || !m_current)
        return;
    const CBillPart* p = m_formex->Document().Part(m_current);
    if (!p)
        return;
    const CCanvasGeometry g = m_geometry();
    QFont font = p->Font();
    font.setPointSizeF(qMax(1.0, font.pointSizeF() * g.Zoom()));
    m_editor->setFont(font);
    const QRect r = g.ToPixels(p->Rect()).toAlignedRect();
    // The editor covers the part's rectangle at the current zoom and grows downward only when the
    // widget needs more height. Example: a part 18 px high with a hint of 24 px gets 6 px added.
    m_editor->setGeometry(r.adjusted(0, 0, 0, qMax(0, m_editor->minimumSizeHint().height() - r.height())));
}

bool CFillController::Commit() {
    if (!m_editor)
        return true;
    // m_editor is cleared before writing, so handlers reached from SetValue find no open editor to
    // cancel or refill.
    QWidget* editor = m_editor;
    m_editor = nullptr;
    const int part = m_current;
    // When the part is gone, the editor is simply closed.
    if (const CBillPart* p = m_formex->Document().Part(part)) {
        const QString value = CPartEditors::Value(editor, *p);
        const bool changed = value != p->PartText();
        // On refusal the editor is put back, tinted and given the control's error as its tooltip,
        // and the caller's move stops.
        if (!SetValue(part, value)) {
            m_editor = editor;
            const QString reason = m_formex->LastError();
            editor->setToolTip(reason);
            editor->setStyleSheet(QStringLiteral("background-color: #ffd6d6;"));
            editor->setFocus();
            emit ValueRefused(part, reason);
            return false;
        }
        // Typing an item of the list in full counts as choosing its row.
        auto* box = qobject_cast<QComboBox*>(editor);
        // Only a real change reports a row, and only when the text matches an item exactly.
        if (changed && box && box->findText(value) >= 0)
            ReportRow(part, box->findText(value));
    }
    editor->hide();
    editor->deleteLater();
    m_canvas->setFocus();
    m_canvas->update();
    return true;
}

void CFillController::Cancel() {
    if (!m_editor)
        return;
    m_editor->hide();
    m_editor->deleteLater();
    m_editor = nullptr;
    m_canvas->setFocus();
    m_canvas->update();
}

void CFillController::Close() {
    if (!Commit())
        Cancel(); // leaving fill mode drops a refused value; the part keeps what it held

    m_current = 0;
    emit CurrentChanged(0);
}

bool CFillController::SetValue(int part, const QString& value) {
    // Unchanged values and parts that cannot be edited count as success without a write, so
    // ValueChanged follows only a real write.
    if (!IsEditable(part) || value == m_formex->GetPartText(part))
        return true;
    if (!m_formex->SetPartText(part, value))
        return false;
    emit ValueChanged(part);
    return true;
}

void CFillController::OnRowChosen(int row) {
    auto* box = qobject_cast<QComboBox*>(m_editor.data());
    if (!box || row < 0)
        return;
    // The chosen row's text becomes the baseline, so the write below is not taken as a stale
    // change that cancels the editor.
    m_openValue = box->itemText(row); // the editor stays open on the value it now shows
    SetValue(m_current, m_openValue);
    ReportRow(m_current, row);
}

void CFillController::ReportRow(int part, int row) {
    emit DropDownRowChosen(part, row);
    const QString field = m_formex->GetPartBaseField(part);
    if (!m_formex->GetPartBaseClass(part).isEmpty() && !field.isEmpty())
        emit BaseFieldChosen(part, field);
}

void CFillController::Next(bool backwards) {
    const QList<int> order = TabOrder();
    // With no Tab stops the open editor is still committed, and there is nowhere to move.
    if (order.isEmpty()) {
        Commit();
        return;
    }
    if (!Commit())
        return;
    const int at = order.indexOf(m_current);
    int next = 0;
    // A current part outside the order starts at the last stop (backwards) or the first. Otherwise
    // it wraps: with 4 stops, backwards from 0 gives (0+3)%4 = 3, and forwards from 3 gives 4%4 =
    // 0.
    if (at < 0)
        next = backwards ? order.size() - 1 : 0;
    else
        next = (at + (backwards ? order.size() - 1 : 1)) % order.size();
    Activate(order[next]);
}

void CFillController::Toggle(int part) {
    if (!IsEditable(part) || m_formex->GetPartType(part) != PartCheckBox)
        return;
    const QString value = m_formex->GetPartText(part);
    // An empty value falls back to the part's checked property; otherwise only "1" counts as
    // ticked.
    const bool checked =
        value.isEmpty() ? m_formex->GetPartProperty(part, "checked").toBool() : value == QLatin1String("1");
    SetValue(part, checked ? QStringLiteral("0") : QStringLiteral("1"));
    // Check boxes of one group are alternatives: ticking one clears the others.
    const QString group = m_formex->GetPartProperty(part, "checkGroup").toString();
    // Only ticking a box clears the rest of its group; unticking leaves the others as they are.
    if (!checked && !group.isEmpty()) {
        for (const CBillPart& other : m_formex->Document().Parts())
            if (other.Id() != part && other.Type() == PartCheckBox && other.Text("checkGroup") == group)
                SetValue(other.Id(), QStringLiteral("0"));
    }
    m_canvas->update();
}

int CFillController::PartAt(QPointF pos) const {
    const CCanvasGeometry g = m_geometry();
    const auto& parts = m_formex->Document().Parts();
    // The topmost part wins, as it is drawn last.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (PartCarriesValue(it->Type()) && g.ToPixels(it->Rect()).contains(pos))
            return it->Id();
    // 0 means no value-bearing part lies under the point.
    return 0;
}

bool CFillController::MousePress(QPointF pos) {
    const int part = PartAt(pos);
    // A click on empty canvas commits but keeps the current part; clicks are always reported as
    // handled.
    if (!part) {
        Commit();
        return true;
    }
    Activate(part);
    // A check box opens no editor, because Create returns nullptr for it, so the click toggles it
    // directly.
    if (m_formex->GetPartType(part) == PartCheckBox)
        Toggle(part);
    return true;
}

bool CFillController::KeyPress(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Tab:
        Next(false);
        return true;
    case Qt::Key_Backtab:
        Next(true);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Next(false);
        return true;
    case Qt::Key_Escape:
        Cancel();
        return true;
    case Qt::Key_Space:
        // Space toggles only when no editor is open; the event filter leaves Space to the editor.
        if (!m_editor && m_current) {
            Toggle(m_current);
            return true;
        }
        return false;
    case Qt::Key_F2:
        if (m_current) {
            emit UnitPicked(m_current);
            return true;
        }
        return false;
    default:
        // Typing on a part whose edit was cancelled starts a new edit with that key.
        if (!m_editor && m_current && IsEditable(m_current) && !event->text().isEmpty() &&
            event->text().at(0).isPrint() &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The key that started the edit is sent again to the new editor, or to its combo's
            // line edit, so the first character is not lost.
            OpenEditor(m_current);
            if (m_editor) {
                auto* box = qobject_cast<QComboBox*>(m_editor.data());
                QWidget* target = box ? box->lineEdit() : m_editor.data();
                QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
                QApplication::sendEvent(target, &copy);
                return true;
            }
        }
        return false;
    }
}

bool CFillController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_editor)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // An open drop-down list keeps Enter and Escape for itself.
    auto* box = qobject_cast<QComboBox*>(m_editor.data());
    // An open list or completion popup keeps every key except Tab and Backtab.
    const bool listOpen = box && box->view()->isVisible();
    const bool completing = box && box->completer() && box->completer()->popup()->isVisible();
    if ((listOpen || completing) && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    // Space is left to the editor widget, so it types a space or works the list.
    if (key->key() == Qt::Key_Space)
        return false;
    // Shift+Enter in a multi-line editor inserts a line break instead of moving on.
    const bool lineBreak = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                           (key->modifiers() & Qt::ShiftModifier) &&
                           qobject_cast<QPlainTextEdit*>(m_editor.data());
    if (lineBreak)
        return false;
    return KeyPress(key);
}
