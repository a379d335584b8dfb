#pragma once

#include "billform/BillDocument.h"

#include <QList>
#include <QObject>
#include <vector>

class CFormex;

// Undo and redo by snapshots of the whole document, recorded in one place: every change the control
// reports becomes a step, unless a user action groups several changes (Begin/End), and a change that
// leaves the document as it was records nothing. It also tells the designer what changed between steps.
class CEditorHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxSteps = 200;

    explicit CEditorHistory(CFormex* formex, QObject* parent = nullptr);

    // Forgets every step and takes the current document as the unmodified state (done by itself when
    // a new template is set).
    void Reset();
    void Begin();
    void End();
    // The next step joins the last one (a held-down arrow key is one move, not fifty).
    void MergeNextStep() { m_merge = true; }
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    void Undo();
    void Redo();
    bool IsModified() const;
    void SetClean();

signals:
    void PartsAdded(const QList<int>& parts);
    void PartsRemoved(const QList<int>& parts);
    void PartRenamed(int part, const QString& oldName, const QString& newName);
    void PartPropertiesChanged(int part);
    void ModifiedChanged(bool modified);
    void StateChanged(); // undo/redo availability

private:
    struct Step {
        CBillDocument doc;
        QList<int> selection;
    };
    void OnChanged();
    void Restore(std::vector<Step>& from, std::vector<Step>& to);
    void Report(const CBillDocument& before, const CBillDocument& after);
    Step Current() const;

    CFormex* m_formex;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    Step m_base; // the document as it stood after the last step
    CBillDocument m_clean;
    int m_depth = 0;
    bool m_restoring = false;
    bool m_modified = false;
    bool m_merge = false;
};
