#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>

class QListWidget;
class QTabWidget;

// The main frame: a navigation panel on the left and tabbed documents. In system management (no account
// set open) it opens the system-management view.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    // Opens WIDGET as a tab titled TITLE, or brings the open tab of that title to the front.
    void OpenDocument(const QString& title, QWidget* widget);
    QTabWidget* Documents() const { return m_tabs; }
    // A navigation entry that opens the document made by CREATE.
    void AddNavigation(const QString& title, const std::function<QWidget*()>& create);

private:
    void BuildNavigation();
    void BuildSetupMenu();
    // Print parameters of the note chosen in the note library.
    void NotePrintParameters();
    QListWidget* m_navigation;
    QTabWidget* m_tabs;
    QHash<QString, std::function<QWidget*()>> m_factories;
};
