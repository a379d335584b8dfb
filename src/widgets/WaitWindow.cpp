/*
 * Keeps the installed wait window and the nesting depth of live CWaitScope objects in file-level
 * globals. The first scope opened calls Begin, and inner scopes report their text through Progress
 * with done set to -1. Only the outermost scope calls End.
 */
#include "widgets/WaitWindow.h"

namespace {
IWaitWindow* g_window = nullptr;
int g_depth = 0;
} // namespace

IWaitWindow* WaitWindow() {
    return g_window;
}
void SetWaitWindow(IWaitWindow* window) {
    g_window = window;
}

CWaitScope::CWaitScope(const QString& text, int total, bool cancellable) : m_outer(g_depth++ == 0) {
    if (g_window) {
        if (m_outer)
            g_window->Begin(text, total, cancellable);
        else
            g_window->Progress(-1, text);
    }
}

CWaitScope::~CWaitScope() {
    --g_depth;
    if (m_outer && g_window)
        g_window->End();
}

bool CWaitScope::Step(int done, const QString& text) {
    if (g_window)
        g_window->Progress(done, text);
    return !Cancelled();
}

bool CWaitScope::Cancelled() const {
    return g_window && g_window->Cancelled();
}
