#pragma once

#include "widgets/WaitWindow.h"

#include <memory>

class QProgressDialog;

// The workstation's wait window: a modal progress dialog over the active window that shows what is being
// done, a bar (busy when the amount is unknown) and, when the work allows it, "取消". The work runs on the
// interface thread, so every report lets the dialog paint and read the cancel button.
class CQtWaitWindow : public IWaitWindow {
public:
    CQtWaitWindow();
    ~CQtWaitWindow() override;
    void Begin(const QString& text, int total, bool cancellable) override;
    void Progress(int done, const QString& text) override;
    bool Cancelled() const override;
    void End() override;
    QProgressDialog* Dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cancelled = false;
};
