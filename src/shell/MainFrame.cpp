#include "shell/MainFrame.h"

#include "app/AppState.h"
#include "app/PavlinDBVer.h"
#include "app/ui/ViewServerSetup.h"
#include "note/ui/PageNotePrint.h"

#include <QDockWidget>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString("Pavlin 出纳管理系统 %1").arg(CPavlinDBVer::ProgramVersion()));
    m_tabs = new QTabWidget;
    m_tabs->setTabsClosable(true);
    m_tabs->setDocumentMode(true);
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
        QWidget* w = m_tabs->widget(index);
        m_tabs->removeTab(index);
        w->deleteLater();
    });
    setCentralWidget(m_tabs);
    BuildNavigation();
    QMenu* file = menuBar()->addMenu("文件(&F)");
    file->addAction("退出(&X)", this, &QWidget::close);
    const int account = CurrentAccountID();
    statusBar()->showMessage(account == 0 ? QString("系统管理员")
                                          : QString("账套 %1").arg(account, 3, 10, QChar('0')));
    if (account == 0)
        OpenDocument("系统管理", new CViewServerSetup);
    resize(1100, 720);
}

void CMainFrame::BuildNavigation() {
    m_navigation = new QListWidget;
    m_navigation->setObjectName("Navigation");
    m_navigation->addItem("系统管理");
    if (CurrentAccountID() != 0)
        m_navigation->addItem("票据库");
    connect(m_navigation, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item->text() == "系统管理" && CurrentAccountID() == 0)
            OpenDocument("系统管理", new CViewServerSetup);
        if (item->text() == "票据库" && CurrentAccountID() != 0)
            OpenDocument("票据库", new CPageNotePrint);
    });
    auto* dock = new QDockWidget("导航");
    dock->setObjectName("NavigationDock");
    dock->setWidget(m_navigation);
    dock->setFeatures(QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    resizeDocks({dock}, {180}, Qt::Horizontal);
}

void CMainFrame::OpenDocument(const QString& title, QWidget* widget) {
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->tabText(i) == title) {
            m_tabs->setCurrentIndex(i);
            widget->deleteLater();
            return;
        }
    }
    m_tabs->setCurrentIndex(m_tabs->addTab(widget, title));
}
