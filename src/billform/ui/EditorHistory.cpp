/*
 * Keeps undo and redo as stacks of whole-document snapshots, each paired with its selection, and
 * records them from the control's change signals. m_base holds the state after the last recorded
 * step: each reported change pushes the old base onto the undo stack, clears redo and takes the
 * new state as base. Begin and End nest so that only the outermost End records. Restore moves
 * bases between the two stacks and sets the document with m_restoring raised, so the signals it
 * causes record nothing. Report compares two snapshots to emit per-part signals and tracks
 * modification against m_clean.
 */
#include "EditorHistory.h"

#include "billform/Formex.h"

#include <QSet>
#include <utility>

CEditorHistory::CEditorHistory(CFormex* formex, QObject* parent) : QObject(parent), m_formex(formex) {
    // A template loaded or set anew starts a history of its own; only undo and redo replace it in place.
    connect(formex, &CFormex::DocumentReplaced, this, [this] {
        if (!m_restoring)
            Reset();
    });
    connect(formex, &CFormex::DocumentChanged, this, &CEditorHistory::OnChanged);
    connect(formex, &CFormex::PartChanged, this, &CEditorHistory::OnChanged);
    connect(formex, &CFormex::PartValueChanged, this, &CEditorHistory::OnChanged);
    // The selection an undo restores is the one the change was made on.
    connect(formex, &CFormex::SelectionChanged, this, [this] {
        // Selection changes inside an open group or during a restore leave the base alone, so undo
        // returns to the selection from before the group.
        if (m_depth == 0 && !m_restoring)
            m_base.selection = m_formex->Selection();
    });
    // Takes the starting document as both base and clean state, so the first change is measured
    // against it.
    Reset();
}

CEditorHistory::Step CEditorHistory::Current() const {
    return {m_formex->Document(), m_formex->Selection()};
}

void CEditorHistory::Reset() {
    m_undo.clear();
    m_redo.clear();
    m_base = Current();
    m_clean = m_base.doc;
    m_depth = 0;
    if (m_modified) {
        m_modified = false;
        emit ModifiedChanged(false);
    }
    emit StateChanged();
}

void CEditorHistory::Begin() {
    ++m_depth;
}

void CEditorHistory::End() {
    // Only the outermost End records, comparing against the base taken before the first Begin, so
    // the whole group becomes one step; an unmatched End is ignored.
    if (m_depth > 0 && --m_depth == 0)
        OnChanged();
}

void CEditorHistory::OnChanged() {
    if (m_depth > 0 || m_restoring)
        return;
    const CBillDocument& now = m_formex->Document();
    // The merge flag is consumed here even when nothing ends up recorded; merging also needs an
    // earlier step and an empty redo stack.
    const bool merge = std::exchange(m_merge, false) && !m_undo.empty() && m_redo.empty();
    if (now == m_base.doc)
        return;
    // When merging, the old base is not pushed and the previous undo entry stays the target, so
    // one undo reverts both changes.
    if (!merge)
        m_undo.push_back(m_base);
    // Caps the stack: pushing a 201st step drops the oldest one.
    if (int(m_undo.size()) > kMaxSteps)
        m_undo.erase(m_undo.begin());
    m_redo.clear();
    const CBillDocument before = m_base.doc;
    m_base = Current();
    Report(before, now);
    emit StateChanged();
}

void CEditorHistory::Undo() {
    Restore(m_undo, m_redo);
}

void CEditorHistory::Redo() {
    Restore(m_redo, m_undo);
}

void CEditorHistory::Restore(std::vector<Step>& from, std::vector<Step>& to) {
    // An empty stack does nothing, and no restore happens while a group is open.
    if (from.empty() || m_depth > 0)
        return;
    const Step target = from.back();
    from.pop_back();
    to.push_back(m_base);
    const CBillDocument before = m_base.doc;
    // m_restoring keeps DocumentReplaced from resetting the history, OnChanged from recording and
    // the selection handler from moving the base while the snapshot goes back in.
    m_restoring = true;
    m_formex->SetDocument(target.doc);
    m_formex->SetSelection(target.selection);
    m_restoring = false;
    m_base = target;
    Report(before, target.doc);
    emit StateChanged();
}

bool CEditorHistory::IsModified() const {
    return m_modified;
}

void CEditorHistory::SetClean() {
    m_clean = m_formex->Document();
    if (m_modified) {
        m_modified = false;
        emit ModifiedChanged(false);
    }
}

void CEditorHistory::Report(const CBillDocument& before, const CBillDocument& after) {
    QList<int> added, removed;
    for (const CBillPart& p : after.Parts()) {
        const CBillPart* old = before.Part(p.Id());
        if (!old) {
            added << p.Id();
            continue;
        }
        if (old->Name() != p.Name())
            emit PartRenamed(p.Id(), old->Name(), p.Name());
        if (!(*old == p))
            emit PartPropertiesChanged(p.Id());
    }
    for (const CBillPart& p : before.Parts())
        if (!after.Part(p.Id()))
            removed << p.Id();
    if (!removed.isEmpty())
        emit PartsRemoved(removed);
    if (!added.isEmpty())
        emit PartsAdded(added);
    // Modified means different from the clean snapshot, so undoing back to the saved document
    // clears the flag again.
    const bool modified = !(after == m_clean);
    if (modified != m_modified) {
        m_modified = modified;
        emit ModifiedChanged(modified);
    }
}
