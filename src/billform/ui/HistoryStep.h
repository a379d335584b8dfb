#pragma once

#include "EditorHistory.h"

// Groups the changes of one user action into one step.
class CHistoryStep {
public:
    explicit CHistoryStep(CEditorHistory* history) : m_history(history) { m_history->Begin(); }
    ~CHistoryStep() { m_history->End(); }
    CHistoryStep(const CHistoryStep&) = delete;
    CHistoryStep& operator=(const CHistoryStep&) = delete;

private:
    CEditorHistory* m_history;
};
