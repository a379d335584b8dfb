#include "shell/MainFrame.h"

#include "account/ACLInfo.h"
#include "account/ui/DlgChangePassword.h"
#include "account/ui/DlgUserManage.h"
#include "app/AppState.h"
#include "app/PavlinDBVer.h"
#include "app/ui/ViewServerSetup.h"
#include "basedata/ui/ViewBaseData.h"
#include "note/Formex.h"
#include "note/NoteInfo.h"
#include "note/ui/DlgDefaultPrnParam.h"
#include "note/ui/DlgPrintNoteParamSetup.h"
#include "note/ui/PageNotePrint.h"
#include "platform/AppPaths.h"
#include "platform/HostName.h"
#include "platform/Prompt.h"

#include <QDockWidget>
#include <QFile>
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
    if (account > 0)
        BuildSetupMenu();
    statusBar()->showMessage(account == 0 ? QString("系统管理员")
                                          : QString("账套 %1").arg(account, 3, 10, QChar('0')));
    if (account == 0)
        OpenDocument("系统管理", new CViewServerSetup);
    resize(1100, 720);
}

void CMainFrame::BuildSetupMenu() {
    QMenu* setup = menuBar()->addMenu("系统设置(&S)");
    setup->addAction("用户管理", this, [this] {
        if (!HasRight("SETUP", "SETUPUSERINFO")) {
            Prompt().Message("您没有用户管理的权限。");
            return;
        }
        CDlgUserManage(this).exec();
    });
    setup->addAction("修改密码", this, [this] { CDlgChangePassword(CurrentUserID(), this).exec(); });
    setup->addSeparator();
    setup->addAction("打印参数设置", this, &CMainFrame::NotePrintParameters);
    setup->addAction("内置打印参数", this, [this] { CDlgDefaultPrnParam(nullptr, nullptr, this).exec(); });
}

void CMainFrame::NotePrintParameters() {
    auto* library = qobject_cast<CPageNotePrint*>(m_tabs->currentWidget());
    const QString noteId = library ? library->SelectedNote() : QString();
    if (noteId.isEmpty()) {
        Prompt().Message("请先在票据库中选择一张票据。");
        return;
    }
    // The note's own template (this workstation's copy when there is one) lets the dialog print the
    // calibration page over its parts.
    const QString file = CAppPaths::PrivateTempFolder() + "/~tmpNote.che";
    CFormex formex;
    const bool loaded = CNoteInfo().WriteTemplateToFile(noteId, true, file) && formex.LoadFromFile(file);
    QFile::remove(file);
    CDlgPrintNoteParamSetup dialog(noteId, PavlinHostName(), nullptr, nullptr, this);
    if (loaded)
        dialog.SetNoteDocument(&formex.Document());
    dialog.exec();
}

void CMainFrame::BuildNavigation() {
    m_navigation = new QListWidget;
    m_navigation->setObjectName("Navigation");
    m_navigation->setMinimumWidth(150);
    if (CurrentAccountID() == 0) {
        AddNavigation("系统管理", [] { return new CViewServerSetup; });
    } else {
        AddNavigation("票据库", [] { return new CPageNotePrint; });
        AddNavigation("基础资料", [this] { return new CViewBaseData(this); });
    }
    connect(m_navigation, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const auto create = m_factories.value(item->text());
        if (create)
            OpenDocument(item->text(), create());
    });
    auto* dock = new QDockWidget("导航");
    dock->setObjectName("NavigationDock");
    dock->setWidget(m_navigation);
    dock->setFeatures(QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    resizeDocks({dock}, {180}, Qt::Horizontal);
}

void CMainFrame::AddNavigation(const QString& title, const std::function<QWidget*()>& create) {
    m_factories.insert(title, create);
    m_navigation->addItem(title);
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
