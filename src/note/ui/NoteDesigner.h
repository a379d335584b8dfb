#pragma once

#include <QMainWindow>
#include <QMap>

class CAdoConnection;
class CDlgDesignLayout;
class CNoteDesignPropBar;
class CNoteDesignView;
class QAction;
class QToolBar;

// The note designer: a main window of its own (menu, "常用" and "控件工具箱" tool bars, the property window
// and the layout bar) around the design view. It lives in a document tab of the main frame, keyed by the
// NoteID, or on top of the printing window when opened from there.
class CNoteDesigner : public QMainWindow {
    Q_OBJECT
public:
    explicit CNoteDesigner(CAdoConnection* connection = nullptr, QWidget* parent = nullptr);
    ~CNoteDesigner() override;

    bool Open(const QString& noteId);
    CNoteDesignView* View() const { return m_view; }
    CNoteDesignPropBar* PropBar() const { return m_props; }
    CDlgDesignLayout* LayoutBar() const { return m_layout; }
    QToolBar* CommonBar() const { return m_common; }
    QToolBar* ToolboxBar() const { return m_toolbox; }
    QAction* Action(int id) const { return m_actions.value(id); }

    // Runs a command of the command table.
    void Dispatch(int id);
    // "关闭": the close question, then the window, or the frame's tab that holds it.
    void CloseWindow();
    // Enables and checks the commands from the view's state.
    void UpdateActions();
    // The test print: set by the printing window's subsystem, which opens the printing window on the working
    // file in its test mode; without it a small fill-and-print dialog of the note subsystem is used.
    using TestPrintHandler = std::function<void(QWidget* parent, const QString& noteId, const QString& file)>;
    static void SetTestPrintHandler(TestPrintHandler handler);

    // Opens the designer for NOTEID: in the main frame's tab for the note, or as a window of its own over
    // PARENT when given (the printing window is modal). Asks for NOTEMODIFY first.
    static CNoteDesigner* OpenNote(const QString& noteId, QWidget* parent = nullptr);

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildCommands();
    void TestPrint();

    CNoteDesignView* m_view;
    CNoteDesignPropBar* m_props;
    CDlgDesignLayout* m_layout;
    QToolBar* m_common;
    QToolBar* m_toolbox;
    QMap<int, QAction*> m_actions;
    QObject* m_watchedWindow = nullptr;
};
