/*
 * Builds the workstation's main window and manages its tabbed pages. The constructor lays out the
 * tab widget, the navigation dock and the tool bar, and fills the menus from the commands the UI
 * registry lists for the scope. It then registers itself as the registry's page host and restores
 * the stored layout. Pages are opened by key through OpenPage, each wrapped in a scroll area whose
 * "pageKey" property carries the key that KeyAt, Page and the layout store read back. Closing a
 * tab saves that page's splitters, and closing the frame saves every page's splitters, the open
 * keys and the current key through CFrameLayout.
 */
#include "shell/MainFrame.h"

#include "app/AppState.h"
#include "app/PavlinDBVer.h"
#include "platform/Prompt.h"
#include "shell/FrameLayout.h"
#include "shell/NavigationPanel.h"
#include "shell/SessionStatus.h"
#include "widgets/ui/HelpViewer.h"
#include "widgets/ui/ListView.h"
#include "widgets/ui/ThemeIcon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

namespace {
// Dynamic property set on each tab's scroll area; KeyAt reads it back to identify which page a tab
// holds.
const char* const KeyProperty = "pageKey";

// Creates an action owned by PARENT with the theme icon, and keeps the icon visible in menus as
// well.
QAction* makeAction(const QString& caption, const QString& icon, QObject* parent) {
    auto* action = new QAction(ThemeIcon(icon), caption, parent);
    action->setIconVisibleInMenu(true);
    return action;
}
} // namespace

// The scope follows the login: a positive account ID means an account set is open, otherwise the
// frame serves system management. The layout store is keyed by that account and user, so each pair
// keeps its own layout.
CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent), m_scope(CurrentAccountID() > 0 ? UiScope::AccountSet : UiScope::SystemManagement),
      m_layout(std::make_unique<CFrameLayout>(CurrentAccountID(), CurrentUserID())) {
    setObjectName("MainFrame");
    setWindowTitle(QString("Pavlin 出纳管理系统 %1").arg(CPavlinDBVer::ProgramVersion()));
    setWindowIcon(ThemeIcon("office-chart-area"));
    m_tabs = new QTabWidget;
    m_tabs->setObjectName("Documents");
    m_tabs->setTabsClosable(true);
    m_tabs->setDocumentMode(true);
    m_tabs->setMovable(true);
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, &CMainFrame::ClosePage);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CMainFrame::UpdateCommands);
    m_tabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tabs->tabBar(), &QWidget::customContextMenuRequested, this, &CMainFrame::TabMenu);
    // An action with no menu entry carries the standard close shortcut for the whole window; with
    // no tabs open it does nothing.
    auto* closeCurrent = new QAction(this);
    closeCurrent->setShortcut(QKeySequence::Close);
    closeCurrent->setShortcutContext(Qt::WindowShortcut);
    connect(closeCurrent, &QAction::triggered, this, [this] {
        if (m_tabs->count())
            ClosePage(m_tabs->currentIndex());
    });
    addAction(closeCurrent);
    setCentralWidget(m_tabs);

    m_navigation = new CNavigationPanel(m_scope);
    // Activating a navigation entry goes to the registry rather than straight to OpenPage.
    connect(m_navigation, &CNavigationPanel::EntryActivated, this,
            [](const NavEntryStruct& entry) { CUiRegistry::Instance().Open(entry); });
    auto* dock = new QDockWidget("导航");
    dock->setObjectName("NavigationDock");
    dock->setWidget(m_navigation);
    // Only movable: the dock cannot be closed or floated, so the navigation always stays on
    // screen.
    dock->setFeatures(QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::LeftDockWidgetArea, dock);

    m_toolBar = addToolBar("工具栏");
    m_toolBar->setObjectName("MainToolBar");
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setMovable(false);

    // Order matters: BuildCommands inserts "文件" commands before the file menu's last action and
    // copies relogin and exit onto the tool bar, so the file menu must exist first. The help menu
    // is added last, so it ends the menu bar.
    BuildFileMenu();
    BuildCommands();
    BuildHelpMenu();
    BuildStatusBar();
    // From here on the registry routes page requests to this frame; the destructor undoes this.
    CUiRegistry::Instance().SetHost(this);
    // A focus change can change which commands apply, so the enabling rules are re-evaluated on
    // each one.
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::UpdateCommands);

    // Defaults that RestoreLayout overrides when a layout was stored.
    resize(1180, 760);
    resizeDocks({dock}, {190}, Qt::Horizontal);
    RestoreLayout();
    UpdateCommands();
}

CMainFrame::~CMainFrame() {
    // The application outlives the frame, so the focus connection is cut first. The host is
    // cleared only if no later frame has replaced it.
    disconnect(qApp, nullptr, this, nullptr);
    if (CUiRegistry::Instance().Host() == this)
        CUiRegistry::Instance().SetHost(nullptr);
}

void CMainFrame::BuildFileMenu() {
    QMenu* file = menuBar()->addMenu("文件(&F)");
    file->setObjectName("文件");
    // Relogin and switch exist only while an account set is open. Both call Restart, so main runs
    // the login again either way.
    if (m_scope == UiScope::AccountSet) {
        QAction* relogin = makeAction("重新登录(&L)", "system-switch-user", this);
        relogin->setObjectName("file.relogin");
        relogin->setIconText("重新登录");
        relogin->setStatusTip("结束本次登录，重新登录");
        connect(relogin, &QAction::triggered, this, &CMainFrame::Restart);
        QAction* switchSet = makeAction("切换账套(&S)", "document-open-folder", this);
        switchSet->setObjectName("file.switch");
        switchSet->setStatusTip("结束本次登录，登录到另一个账套");
        connect(switchSet, &QAction::triggered, this, &CMainFrame::Restart);
        file->addAction(relogin);
        file->addAction(switchSet);
        file->addSeparator();
    }
    QAction* quit = makeAction("退出(&X)", "application-exit", this);
    quit->setObjectName("file.exit");
    quit->setIconText("退出");
    quit->setStatusTip("退出系统");
    connect(quit, &QAction::triggered, this, &QWidget::close);
    file->addAction(quit);
}

// Turns each registered command of the scope into an action. A named menu is created on its first
// command, in registry order; "文件" commands go above exit; tool-bar commands follow in order. A
// separator is added only when something already precedes it in that menu or tool bar.
void CMainFrame::BuildCommands() {
    QHash<QString, QMenu*> menus;
    bool toolBarUsed = false;
    for (const UiCommandStruct& command : CUiRegistry::Instance().Commands(m_scope)) {
        QAction* action = makeAction(command.caption, command.icon, this);
        action->setObjectName(command.id);
        action->setShortcut(command.shortcut);
        action->setStatusTip(command.statusTip.isEmpty() ? command.caption : command.statusTip);
        connect(action, &QAction::triggered, this, [command] { CUiRegistry::Instance().Run(command); });
        // Only commands with an enabling rule are tracked; the others stay enabled.
        if (command.enabled)
            m_ruled.append({action, command.enabled});
        if (!command.menu.isEmpty() && command.menu != "文件") {
            // A reference into the hash, so assigning the new menu also stores it for later
            // commands of the same menu.
            QMenu*& menu = menus[command.menu];
            if (!menu) {
                menu = menuBar()->addMenu(command.menu);
                menu->setObjectName(command.menu);
                connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
            }
            if (command.separatorBefore && !menu->isEmpty())
                menu->addSeparator();
            menu->addAction(action);
        } else if (command.menu == "文件") {
            QMenu* file = menuBar()->findChild<QMenu*>("文件");
            // Inserted before the last action, which is exit, so registered file commands sit
            // below relogin and switch but above exit.
            file->insertAction(file->actions().constLast(), action);
        }
        if (command.inToolBar) {
            if (command.separatorBefore && toolBarUsed)
                m_toolBar->addSeparator();
            m_toolBar->addAction(action);
            toolBarUsed = true;
        }
    }
    // The session commands close the tool bar, as they close the file menu.
    if (toolBarUsed)
        m_toolBar->addSeparator();
    // Only relogin and exit are copied onto the tool bar, while switch stays in the menu. In
    // system management only exit is found.
    for (QAction* action : menuBar()->findChild<QMenu*>("文件")->actions())
        if (action->objectName() == "file.relogin" || action->objectName() == "file.exit")
            m_toolBar->addAction(action);
}

void CMainFrame::BuildHelpMenu() {
    QMenu* help = menuBar()->addMenu("帮助(&H)");
    help->setObjectName("帮助");
    QAction* topics = makeAction("帮助主题(&H)", "help-contents", this);
    topics->setObjectName("help.topics");
    topics->setShortcut(QKeySequence::HelpContents);
    topics->setStatusTip("打开帮助目录");
    connect(topics, &QAction::triggered, this, [] { CHelpViewer::Open(CHelpViewer::IndexTopic()); });
    help->addAction(topics);
    QAction* about = makeAction("关于(&A)", "help-about", this);
    about->setObjectName("help.about");
    about->setStatusTip("显示版本和所用的数据库");
    connect(about, &QAction::triggered, this, &CMainFrame::About);
    help->addAction(about);
}

void CMainFrame::BuildStatusBar() {
    // Also passes the session's user to CListView as its default preparer.
    const SessionStatusStruct status = SessionStatusStruct::Current();
    CListView::SetDefaultPreparer(status.user);
    // Permanent widgets: a menu's status tip replaces only the temporary message, never these.
    for (const QString& text : status.Texts()) {
        auto* label = new QLabel(text);
        label->setContentsMargins(6, 0, 6, 0);
        statusBar()->addPermanentWidget(label);
        m_statusLabels << label;
    }
}

// Before the frame is shown, every label's text is returned; once it is shown, only the texts of
// currently visible labels.
QStringList CMainFrame::StatusTexts() const {
    QStringList texts;
    for (const QLabel* label : m_statusLabels)
        if (label->isVisible() || !isVisible())
            texts << label->text();
    return texts;
}

void CMainFrame::About() {
    const SessionStatusStruct status = SessionStatusStruct::Current();
    Prompt().Message(QString("Pavlin 出纳管理系统\n版本：%1\n数据库：%2\n站点：%3")
                         .arg(CPavlinDBVer::ProgramVersion(), status.database, status.workstation),
                     "关于");
}

// main reads this flag through RestartRequested after the event loop ends, and runs the login
// again instead of quitting.
void CMainFrame::Restart() {
    m_restart = true;
    close();
}

// Saves each tab's splitters, then the frame, the keys in tab order and the current key (empty
// when no tab is open). The pages are not asked to close here, and the close is always accepted.
void CMainFrame::closeEvent(QCloseEvent* event) {
    QStringList keys;
    for (int i = 0; i < m_tabs->count(); ++i) {
        keys << KeyAt(i);
        m_layout->SavePage(KeyAt(i), *PageAt(i));
    }
    m_layout->SaveFrame(*this, keys, m_tabs->count() ? KeyAt(m_tabs->currentIndex()) : QString());
    event->accept();
}

// Reopens the stored tabs in their stored order, but only keys that are still a navigation entry
// of this scope, have a creator and carry a right the user holds; other keys are dropped silently.
// The stored current tab is then reselected if it was reopened; otherwise the last one opened
// stays current.
void CMainFrame::RestoreLayout() {
    m_layout->RestoreFrame(*this);
    const QString current = m_layout->CurrentPage();
    const auto entries = CUiRegistry::Instance().Navigation(m_scope);
    QStringList keys = m_layout->OpenPages();
    // System management always opens on its own page.
    if (keys.isEmpty() && m_scope == UiScope::SystemManagement && !entries.empty())
        keys << entries.front().id;
    for (const QString& key : keys) {
        for (const NavEntryStruct& entry : entries)
            if (entry.id == key && entry.create && CUiRegistry::Instance().Permits(entry.right))
                OpenPage(entry.id, entry.caption, entry.icon, entry.create);
    }
    for (int i = 0; i < m_tabs->count(); ++i)
        if (KeyAt(i) == current)
            m_tabs->setCurrentIndex(i);
}

// A key that is already open only becomes current and returns its existing page, so CREATE runs at
// most once per open tab. A null CREATE or a null page opens nothing and returns nullptr. The
// stored splitter positions are applied before the tab is added.
QWidget* CMainFrame::OpenPage(const QString& key, const QString& title, const QString& icon,
                              const std::function<QWidget*()>& create) {
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (KeyAt(i) == key) {
            m_tabs->setCurrentIndex(i);
            return PageAt(i);
        }
    }
    QWidget* page = create ? create() : nullptr;
    if (!page)
        return nullptr;
    // A page wider than the screen scrolls inside its tab instead of widening the frame.
    auto* holder = new QScrollArea;
    holder->setFrameShape(QFrame::NoFrame);
    // Resizable, so a page narrower than the tab still fills it.
    holder->setWidgetResizable(true);
    holder->setWidget(page);
    holder->setProperty(KeyProperty, key);
    m_layout->RestorePage(key, *page);
    const int index = m_tabs->addTab(holder, ThemeIcon(icon), title);
    m_tabs->setTabToolTip(index, title);
    m_tabs->setCurrentIndex(index);
    return page;
}

QWidget* CMainFrame::Page(const QString& key) const {
    for (int i = 0; i < m_tabs->count(); ++i)
        if (KeyAt(i) == key)
            return PageAt(i);
    return nullptr;
}

QWidget* CMainFrame::CurrentPage() const {
    return m_tabs->count() ? PageAt(m_tabs->currentIndex()) : nullptr;
}

// Each tab widget is a holder from OpenPage that carries the key property.
QString CMainFrame::KeyAt(int index) const {
    return m_tabs->widget(index)->property(KeyProperty).toString();
}

// The page is the scroll area's inner widget; nullptr when the tab's widget is not a scroll area.
QWidget* CMainFrame::PageAt(int index) const {
    auto* holder = qobject_cast<QScrollArea*>(m_tabs->widget(index));
    return holder ? holder->widget() : nullptr;
}

// Saves the splitters before asking the page to close, and a page that refuses keeps its tab. The
// holder is deleted from the event loop rather than at once, since ClosePage runs from the tab
// bar's signals and menus.
void CMainFrame::ClosePage(int index) {
    QWidget* holder = m_tabs->widget(index);
    if (QWidget* page = PageAt(index)) {
        m_layout->SavePage(KeyAt(index), *page);
        // A page may keep its tab (a designer whose changes the user chose not to drop).
        if (!page->close())
            return;
    }
    m_tabs->removeTab(index);
    holder->deleteLater();
}

// Walks backwards, so removing a tab does not shift the indices still to visit. The kept tab is
// compared by widget, not by index. Example: with three tabs and KEEP 1, tab 2 is closed first,
// then tab 0.
void CMainFrame::CloseOthers(int keep) {
    QWidget* kept = keep >= 0 ? m_tabs->widget(keep) : nullptr;
    for (int i = m_tabs->count() - 1; i >= 0; --i) {
        if (m_tabs->widget(i) != kept)
            ClosePage(i);
    }
}

void CMainFrame::TabMenu(const QPoint& pos) {
    // Only a right-click on a tab opens the menu; a click on empty bar space returns.
    const int index = m_tabs->tabBar()->tabAt(pos);
    if (index < 0)
        return;
    QMenu menu(this);
    menu.addAction("关闭", this, [this, index] { ClosePage(index); });
    // Disabled when only one tab is open, since there is nothing else to close.
    menu.addAction("关闭其他", this, [this, index] { CloseOthers(index); })->setEnabled(m_tabs->count() > 1);
    menu.addAction("关闭全部", this, [this] { CloseOthers(-1); });
    menu.exec(m_tabs->tabBar()->mapToGlobal(pos));
}

// Sets each tracked action's enabled state from its rule as it evaluates now.
void CMainFrame::UpdateCommands() {
    for (const auto& [action, enabled] : m_ruled)
        action->setEnabled(enabled());
}
