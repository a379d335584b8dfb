/*
 * Shows the help pages compiled in under :/help in a single browser window with back, forward and
 * index buttons. HasTopic checks a bare page name against the resources, ShowTopic loads that page
 * into the browser, and the static Open keeps one window alive through a QPointer. Open creates
 * the window over the active window on first use, or again after the last one was closed and
 * deleted.
 */
#include "widgets/ui/HelpViewer.h"

#include "platform/Prompt.h"
#include "widgets/ui/ThemeIcon.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// For example, "目录.htm" becomes ":/help/目录.htm"; ShowTopic adds "qrc" in front to get the URL
// "qrc:/help/目录.htm".
QString pagePath(const QString& topic) {
    return QStringLiteral(":/help/") + topic;
}
} // namespace

CHelpViewer::CHelpViewer(QWidget* parent) : QDialog(parent), m_browser(new QTextBrowser) {
    setWindowTitle("帮助");
    // Deleting on close is what turns the static QPointer in Open null, so the next Open builds a
    // fresh window.
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setSearchPaths({QStringLiteral(":/help")});
    m_browser->setOpenExternalLinks(false);
    auto* bar = new QToolBar;
    bar->addAction(ThemeIcon("go-previous"), "后退", m_browser, &QTextBrowser::backward);
    bar->addAction(ThemeIcon("go-next"), "前进", m_browser, &QTextBrowser::forward);
    bar->addAction(ThemeIcon("go-home"), "目录", this, [this] { ShowTopic(IndexTopic()); });
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle("帮助 - " + m_browser->documentTitle()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_browser);
    resize(640, 560);
}

bool CHelpViewer::HasTopic(const QString& topic) {
    // Rejecting '/' limits a topic to one page name directly under :/help, so no other resource
    // folder can be reached.
    return !topic.isEmpty() && !topic.contains('/') && QFile::exists(pagePath(topic));
}

bool CHelpViewer::ShowTopic(const QString& topic) {
    if (!HasTopic(topic))
        return false;
    m_browser->setSource(QUrl(QStringLiteral("qrc") + pagePath(topic)));
    return true;
}

void CHelpViewer::Open(const QString& topic) {
    if (!HasTopic(topic)) {
        Prompt().Message(QStringLiteral("找不到帮助页“%1”。").arg(topic), IPrompt::DefaultCaption(),
                         PromptIcon::Warning);
        return;
    }
    static QPointer<CHelpViewer> window;
    if (!window)
        window = new CHelpViewer(QApplication::activeWindow());
    window->ShowTopic(topic);
    window->show();
    window->raise();
    window->activateWindow();
}
