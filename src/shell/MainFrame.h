#pragma once

#include "widgets/PageHost.h"
#include "widgets/UiRegistry.h"

#include <QMainWindow>
#include <memory>

class CFrameLayout;
class CNavigationPanel;
class QLabel;
class QTabWidget;
class QToolBar;

// The main frame: navigation panel, menus and tool bar built from what the subsystems registered, pages as
// tabs keyed by an identity, and a status bar naming the session. In system management (no account set open)
// it shows the entries registered for system management.
class CMainFrame : public QMainWindow, public IPageHost {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    QWidget* OpenPage(const QString& key, const QString& title, const QString& icon,
                      const std::function<QWidget*()>& create) override;
    QWidget* CurrentPage() const override;
    void UpdateCommands() override;

    QWidget* Page(const QString& key) const override;
    QTabWidget* Documents() const { return m_tabs; }
    CNavigationPanel* Navigation() const { return m_navigation; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QStringList StatusTexts() const;
    // True when the user chose "重新登录" or "切换账套": the frame closed and the login is to run again.
    bool RestartRequested() const { return m_restart; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildFileMenu();
    void BuildCommands();
    void BuildHelpMenu();
    void BuildStatusBar();
    void Restart();
    void About();
    void ClosePage(int index);
    // Closes every tab but KEEP (-1: all), as the tab's menu offers.
    void CloseOthers(int keep);
    void TabMenu(const QPoint& pos);
    void RestoreLayout();
    QString KeyAt(int index) const;
    QWidget* PageAt(int index) const;

    UiScope m_scope;
    std::unique_ptr<CFrameLayout> m_layout;
    CNavigationPanel* m_navigation;
    QTabWidget* m_tabs;
    QToolBar* m_toolBar;
    QList<QLabel*> m_statusLabels;
    // Actions with an enabling rule, re-evaluated by UpdateCommands.
    QList<QPair<QAction*, std::function<bool()>>> m_ruled;
    bool m_restart = false;
};
