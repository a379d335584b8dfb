/*
 * Implements the wait window interface with a QProgressDialog that is created anew by each Begin
 * and destroyed by End. Progress before Begin or after End does nothing, and every Begin clears
 * the cancel flag.
 */
#include "widgets/ui/QtWaitWindow.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

CQtWaitWindow::CQtWaitWindow() = default;
CQtWaitWindow::~CQtWaitWindow() = default;

void CQtWaitWindow::Begin(const QString& text, int total, bool cancellable) {
    m_cancelled = false;
    m_dialog =
        std::make_unique<QProgressDialog>(text, QString(), 0, qMax(0, total), QApplication::activeWindow());
    m_dialog->setObjectName("WaitWindow");
    m_dialog->setWindowTitle("请稍候");
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumWidth(360);
    // Together with show() below this puts the dialog up at once, not after the usual delay.
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    if (cancellable) {
        auto* cancel = new QPushButton("取消");
        m_dialog->setCancelButton(cancel);
        QObject::connect(m_dialog.get(), &QProgressDialog::canceled, [this] { m_cancelled = true; });
    }
    m_dialog->setValue(0);
    m_dialog->show();
    QApplication::processEvents();
}

void CQtWaitWindow::Progress(int done, const QString& text) {
    if (!m_dialog)
        return;
    if (!text.isEmpty())
        m_dialog->setLabelText(text);
    // Values are ignored for a busy bar, and a done count past the maximum is capped at it.
    if (done >= 0 && m_dialog->maximum() > 0)
        m_dialog->setValue(qMin(done, m_dialog->maximum()));
    QApplication::processEvents();
}

bool CQtWaitWindow::Cancelled() const {
    return m_cancelled;
}

void CQtWaitWindow::End() {
    if (m_dialog)
        m_dialog->close();
    m_dialog.reset();
}
