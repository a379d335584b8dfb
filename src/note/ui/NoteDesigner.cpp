/*
 * Hosts the note designer's main window: the view in the centre, the property window and the
 * layout window docked on the right, and menus and two tool bars built from the command table.
 * Every command, from an action or from the layout window, goes through Dispatch, which routes
 * zoom, insert and arrange ids by their lookup functions and the rest by a switch. Dispatch then
 * calls UpdateActions to refresh the enabled and checked states and the title. UpdateActions also
 * runs on each change of the modified flag, selection, tool, document and property window
 * visibility. Closing asks the document's close question, both for this window and for the frame
 * window it sits in.
 */
#include "note/ui/NoteDesigner.h"

#include "account/ACLInfo.h"
#include "billform/ui/BillEditor.h"
#include "note/NoteDesignCommands.h"
#include "note/NoteDesignDoc.h"
#include "note/NoteSaveFlow.h"
#include "note/ui/DlgDesignLayout.h"
#include "note/ui/DlgNoteBkgndSet.h"
#include "note/ui/DlgNoteMove.h"
#include "note/ui/DlgNoteSize.h"
#include "note/ui/DlgNoteSynchronize.h"
#include "note/ui/DlgNoteTestPrint.h"
#include "note/ui/NoteDesignPropBar.h"
#include "note/ui/NoteDesignView.h"
#include "platform/Prompt.h"
#include "widgets/PageHost.h"
#include "widgets/UiRegistry.h"
#include "widgets/ui/HelpViewer.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

namespace {
using Cmd = CNoteDesignCommands;
// One handler for the whole program, shared by every designer: set by SetTestPrintHandler, and
// when set TestPrint calls it instead of the test print dialog.
CNoteDesigner::TestPrintHandler& testPrintHandler() {
    static CNoteDesigner::TestPrintHandler handler;
    return handler;
}
} // namespace

CNoteDesigner::CNoteDesigner(CAdoConnection* connection, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("票据设计"));
    m_view = new CNoteDesignView(connection, this);
    setCentralWidget(m_view);
    m_props = new CNoteDesignPropBar(&m_view->Doc(), this);
    addDockWidget(Qt::RightDockWidgetArea, m_props);
    // The layout window is given Dispatch as its callback, so its commands take the same path as
    // the menu's.
    m_layout = new CDlgDesignLayout([this](int id) { Dispatch(id); }, this);
    addDockWidget(Qt::RightDockWidgetArea, m_layout);
    // Built before the connections below; UpdateActions returns at once while the action map is
    // still empty.
    BuildCommands();

    CNoteDesignDoc& doc = m_view->Doc();
    CFormex& f = doc.Formex();
    connect(&doc, &CNoteDesignDoc::ModifiedChanged, this, &CNoteDesigner::UpdateActions);
    connect(&f, &CFormex::SelectionChanged, this, &CNoteDesigner::UpdateActions);
    connect(&f, &CFormex::ToolChanged, this, &CNoteDesigner::UpdateActions);
    connect(&f, &CFormex::DocumentChanged, this, &CNoteDesigner::UpdateActions);
    connect(m_props, &QDockWidget::visibilityChanged, this, &CNoteDesigner::UpdateActions);
}

CNoteDesigner::~CNoteDesigner() {
    // The children go after this destructor has run: their last signals must not reach it.
    disconnect(m_props, nullptr, this, nullptr);
    disconnect(&m_view->Doc(), nullptr, this, nullptr);
    disconnect(&m_view->Doc().Formex(), nullptr, this, nullptr);
}

void CNoteDesigner::SetTestPrintHandler(TestPrintHandler handler) {
    testPrintHandler() = std::move(handler);
}

void CNoteDesigner::BuildCommands() {
    m_common = addToolBar(QStringLiteral("常用"));
    m_common->setObjectName("NoteDesignCommon");
    addToolBarBreak();
    m_toolbox = addToolBar(QStringLiteral("控件工具箱"));
    m_toolbox->setObjectName("NoteDesignToolbox");
    QMap<QString, QMenu*> menus;
    for (const char* name : {"文件", "编辑", "视图", "插入", "格式", "帮助"})
        menus.insert(name, menuBar()->addMenu(QString::fromUtf8(name)));
    for (const NoteDesignCommandStruct& c : Cmd::All()) {
        // An empty icon name gives an empty icon instead of a theme lookup.
        auto* action = new QAction(c.icon.isEmpty() ? QIcon() : QIcon::fromTheme(c.icon), c.text, this);
        action->setData(c.id);
        action->setCheckable(c.checkable);
        connect(action, &QAction::triggered, this, [this, id = c.id] { Dispatch(id); });
        if (QMenu* menu = menus.value(c.menu))
            menu->addAction(action);
        if (c.bar == NoteDesignCommandStruct::Common)
            m_common->addAction(action);
        else if (c.bar == NoteDesignCommandStruct::Toolbox)
            m_toolbox->addAction(action);
        // UpdateActions reads this map with operator[], so each id it names must come from the
        // command table or it gets a null action.
        m_actions.insert(c.id, action);
    }
    m_actions[Cmd::Save]->setShortcut(QKeySequence::Save);
}

bool CNoteDesigner::Open(const QString& noteId) {
    if (!m_view->Open(noteId))
        return false;
    // The bare bill name; UpdateActions adds " *" while the note is modified.
    setWindowTitle(m_view->Doc().Formex().BillName());
    m_props->ShowSelection();
    UpdateActions();
    return true;
}

void CNoteDesigner::Dispatch(int id) {
    CNoteDesignDoc& doc = m_view->Doc();
    CFormex& f = doc.Formex();
    CBillEditor* editor = m_view->Editor();
    // An id is tried as a zoom, then as an insert type (0 or more), then as an arrange mode (above
    // 0), and only then by the switch.
    if (const double zoom = Cmd::ZoomFactor(id); zoom > 0 || id == Cmd::ZoomPage) {
        m_view->ZoomCommand(id);
    } else if (const int type = Cmd::InsertType(id); type >= 0) {
        f.SetToolMode(CFormex::ToolSelect);
        // Pressing the insert type already chosen clears it to -1, so the same button toggles;
        // e.g. type 3 chosen and 3 pressed gives -1, any other gives 3.
        f.SetInsertType(f.GetInsertType() == type ? -1 : type);
    } else if (const int mode = Cmd::ArrangeMode(id); mode > 0) {
        editor->Arrange(mode);
    } else {
        switch (id) {
        case Cmd::Save:
            doc.Save();
            break;
        case Cmd::TestPrint:
            TestPrint();
            break;
        case Cmd::Close:
            CloseWindow();
            break;
        case Cmd::Undo:
            editor->Undo();
            break;
        case Cmd::Redo:
            editor->Redo();
            break;
        case Cmd::Cut:
            editor->Cut();
            break;
        case Cmd::Copy:
            editor->Copy();
            break;
        case Cmd::Paste:
            editor->Paste();
            break;
        case Cmd::Delete:
            m_view->DeleteSelection();
            break;
        case Cmd::SelectAll:
            editor->SelectAll();
            break;
        case Cmd::ClearSelection:
            editor->ClearSelection();
            break;
        case Cmd::EnableLocal:
            doc.EnableLocal();
            break;
        case Cmd::DisableLocal:
            doc.DisableLocal();
            break;
        case Cmd::Synchronize:
            CDlgNoteSynchronize(doc.Notes(), doc.NoteId(), this).exec();
            break;
        case Cmd::Ruler:
            editor->SetRulerVisible(!editor->RulerVisible());
            break;
        case Cmd::BarCommon:
            m_common->setVisible(!m_common->isVisible());
            break;
        case Cmd::BarToolbox:
            m_toolbox->setVisible(!m_toolbox->isVisible());
            break;
        case Cmd::BarProperties:
            m_props->setVisible(!m_props->isVisible());
            break;
        case Cmd::HandTool:
            f.SetInsertType(-1);
            // The hand tool toggles against select: hand when select was on, select otherwise, any
            // pending insert type dropped first.
            f.SetToolMode(f.GetToolMode() == CFormex::ToolSelect ? CFormex::ToolHand : CFormex::ToolSelect);
            break;
        case Cmd::Select:
            f.SetInsertType(-1);
            f.SetToolMode(CFormex::ToolSelect);
            break;
        case Cmd::MoveNote:
            CDlgNoteMove(doc, this).exec();
            break;
        case Cmd::NoteSize:
            CDlgNoteSize(doc, this).exec();
            break;
        case Cmd::Background:
            CDlgNoteBkgndSet(doc, this).exec();
            break;
        case Cmd::Lock:
            doc.ToggleLock();
            break;
        case Cmd::Help:
            CHelpViewer::Open(QStringLiteral("如何设计票据模板.htm"));
            break;
        default:
            break;
        }
    }
    // Runs after every id, even one the switch ignores, since dialogs and tools may have changed
    // the state.
    UpdateActions();
}

void CNoteDesigner::UpdateActions() {
    if (m_actions.isEmpty())
        return;
    CNoteDesignDoc& doc = m_view->Doc();
    const CFormex& f = doc.Formex();
    CBillEditor* editor = m_view->Editor();
    const bool selected = !f.Selection().isEmpty();
    m_actions[Cmd::EnableLocal]->setEnabled(!doc.IsLocalized());
    m_actions[Cmd::DisableLocal]->setEnabled(doc.IsLocalized());
    for (int id : {int(Cmd::Cut), int(Cmd::Copy), int(Cmd::Delete), int(Cmd::Lock)})
        m_actions[id]->setEnabled(selected);
    m_actions[Cmd::Undo]->setEnabled(editor->CanUndo());
    m_actions[Cmd::Redo]->setEnabled(editor->CanRedo());
    m_actions[Cmd::Ruler]->setChecked(editor->RulerVisible());
    // The zoom ids Zoom300 to ZoomPage, like the insert ids below, are walked as one unbroken
    // range; only the one matching the current state is checked.
    for (int id = Cmd::Zoom300; id <= Cmd::ZoomPage; ++id)
        m_actions[id]->setChecked(m_view->CurrentZoomCommand() == id);
    // isHidden, unlike the isVisible that Dispatch toggles on, stays false while the window itself
    // is not yet shown, so the bars still show as checked.
    m_actions[Cmd::BarCommon]->setChecked(!m_common->isHidden());
    m_actions[Cmd::BarToolbox]->setChecked(!m_toolbox->isHidden());
    m_actions[Cmd::BarProperties]->setChecked(!m_props->isHidden());
    m_actions[Cmd::HandTool]->setChecked(f.GetToolMode() == CFormex::ToolHand);
    // Select is checked only while the select tool is on with no insert type pending.
    m_actions[Cmd::Select]->setChecked(f.GetToolMode() == CFormex::ToolSelect && f.GetInsertType() < 0);
    for (int id = Cmd::InsertLine; id <= Cmd::InsertPicture; ++id)
        m_actions[id]->setChecked(f.GetInsertType() == Cmd::InsertType(id));
    const QString title = f.BillName() + (doc.IsModified() ? QStringLiteral(" *") : QString());
    // Compared first so the title is set only when it differs.
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CNoteDesigner::TestPrint() {
    CNoteDesignDoc& doc = m_view->Doc();
    CFormex& f = doc.Formex();
    // Any edit in progress is ended before the check and the save, so the file written holds it.
    f.EndEdit();
    // A non-zero part number names a part whose main and sub table properties are incomplete; the
    // test print stops with its name.
    if (const int part = CNoteSaveFlow::IncompleteSubTablePart(f)) {
        Prompt().Message(QStringLiteral("部件“%1”的主子表属性没有填写完整").arg(f.GetPartName(part)));
        return;
    }
    // The test print reads the working file, so it is written first; a failed write shows the
    // formex's last error and stops.
    if (!f.SaveToFile(doc.WorkingFile())) {
        Prompt().Message(f.LastError(), QStringLiteral("提示"), PromptIcon::Error);
        return;
    }
    if (testPrintHandler())
        testPrintHandler()(this, doc.NoteId(), doc.WorkingFile());
    else
        CDlgNoteTestPrint(doc.Notes().Connection(), doc.NoteId(), doc.WorkingFile(), this).exec();
}

void CNoteDesigner::CloseWindow() {
    // Inside a tab of the main frame the tab goes too: the frame asks close() and removes the tab only
    // when the close question let it.
    // A window of its own (over the printing window) is never a tab's page.
    for (QWidget* w = isWindow() ? nullptr : parentWidget(); w && w != window(); w = w->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(w);
        if (!tabs)
            continue;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(this)) {
                emit tabs->tabCloseRequested(i);
                return;
            }
    }
    close();
}

void CNoteDesigner::closeEvent(QCloseEvent* event) {
    // A refused close question keeps the window open and emits no Closed.
    if (!m_view->Doc().QueryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

void CNoteDesigner::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Inside the main frame the program's close asks this note's question too.
    QWidget* top = window();
    // Acts only on a new top window: showing again in the same one installs nothing twice, and
    // moving to another takes the filter off the old one.
    if (top != this && top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
}

bool CNoteDesigner::eventFilter(QObject* watched, QEvent* event) {
    // Eating the frame's close event when the question is refused stops the whole window's close;
    // otherwise the event goes on untouched.
    if (watched == m_watchedWindow && event->type() == QEvent::Close && !m_view->Doc().QueryClose()) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

CNoteDesigner* CNoteDesigner::OpenNote(const QString& noteId, QWidget* parent) {
    // The right is checked before anything is built, in both branches.
    if (!HasRight("NOTE", "NOTEMODIFY", noteId)) {
        Prompt().Message(QStringLiteral("您没有编辑票据模板的权限。"));
        return nullptr;
    }
    if (parent) {
        // One working file per note: a second designer of the same note would overwrite the first's work.
        if (IPageHost* host = CUiRegistry::Instance().Host(); host && host->Page("design:" + noteId)) {
            Prompt().Message(QStringLiteral("这张票据的模板正在另一个设计窗口中编辑，请先关闭它。"));
            return nullptr;
        }
        auto* designer = new CNoteDesigner(nullptr, parent);
        // A window of its own over PARENT: window-modal, and deleted when closed.
        designer->setWindowFlag(Qt::Window);
        designer->setAttribute(Qt::WA_DeleteOnClose);
        designer->setWindowModality(Qt::WindowModal);
        // A note that cannot be opened is deleted at once and nothing is shown.
        if (!designer->Open(noteId)) {
            delete designer;
            return nullptr;
        }
        designer->resize(1100, 700);
        designer->show();
        return designer;
    }
    // Made outside the frame's call so a note that cannot be read opens no empty tab.
    auto* designer = new CNoteDesigner;
    if (!designer->Open(noteId)) {
        delete designer;
        return nullptr;
    }
    QWidget* page = ::OpenPage("design:" + noteId, designer->windowTitle(), "document-edit",
                               [designer] { return designer; });
    if (page != designer)
        delete designer; // the note was open already: its tab came forward
    // Returns the page under this note's key as a designer, or null when that page is not one.
    return qobject_cast<CNoteDesigner*>(page);
}
