#pragma once

#include <QString>

// The wait window of long work (backups, restores, imports, exports, batch printing, reconciliation,
// year-end). Flows stay free of widgets: they open a CWaitScope and report their progress; the workstation
// installs a progress dialog, the command-line tool and tests install nothing (or a recorder).
class IWaitWindow {
public:
    virtual ~IWaitWindow() = default;
    // TOTAL 0: the amount of work is unknown (a busy bar).
    virtual void Begin(const QString& text, int total, bool cancellable) = 0;
    virtual void Progress(int done, const QString& text) = 0;
    virtual bool Cancelled() const = 0;
    virtual void End() = 0;
};

IWaitWindow* WaitWindow();
void SetWaitWindow(IWaitWindow* window);

// Shows the wait window for its lifetime. Scopes nest: only the outermost one shows a window, inner ones
// report into it.
class CWaitScope {
public:
    explicit CWaitScope(const QString& text, int total = 0, bool cancellable = false);
    ~CWaitScope();
    CWaitScope(const CWaitScope&) = delete;
    CWaitScope& operator=(const CWaitScope&) = delete;
    // False once the user asked to cancel: the work stops at the next safe point and says so.
    bool Step(int done, const QString& text = {});
    bool Cancelled() const;

private:
    bool m_outer;
};
