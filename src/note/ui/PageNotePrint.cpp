/*
 * Builds the note library page: a folder tree on the left and, on the right, a note picker, a
 * strip of the user's common notes and an icon list that shows the subfolders and then the notes
 * of the folder in m_level. m_level is the state the parts share. Tree clicks, picker choices and
 * double-clicks on list folders all move it, and ShowLevel rebuilds the tree and the list to
 * match. Each command reads the list selection through SelectedNote or SelectedFolder and hands
 * the work to m_flow or a dialog. It then refills only what may have changed: Refresh for
 * everything, or FillNotes or FillCommon for one part.
 */
#include "note/ui/PageNotePrint.h"

#include "app/AppState.h"
#include "note/NoteCatalogFlow.h"
#include "note/NoteComInfo.h"
#include "note/NoteImgInfo.h"
#include "note/NoteImportFlow.h"
#include "note/NoteInfo.h"
#include "note/NoteTypeInfo.h"
#include "note/ui/ComPropModify.h"
#include "note/ui/DlgComNoteManager.h"
#include "note/ui/DlgMoveTo.h"
#include "note/ui/DlgNewNoteSet.h"
#include "note/ui/DlgNoteBatchImport.h"
#include "note/ui/DlgNoteRename.h"
#include "note/ui/DlgNoteSynchronize.h"
#include "note/ui/DlgNoteTypeSet.h"
#include "note/ui/NewNoteWizard.h"
#include "note/ui/NoteIconManager.h"
#include "note/ui/NoteImportWizard.h"
#include "note/ui/NoteTypeManager.h"
#include "note/ui/TbxNoteBase.h"
#include "platform/Prompt.h"
#include "widgets/UiRegistry.h"
#include "widgets/ui/ThemeIcon.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Item roles and kinds. In the notes list, KindRole tells folders from notes, and IdRole holds an
// int level id for a folder or a string note id for a note. Tree items set only IdRole, always
// with a level id.
enum Role { KindRole = Qt::UserRole, IdRole = Qt::UserRole + 1 };
enum Kind { FolderItem = 1, NoteItem = 2 };
} // namespace

// m_info is built on m_conn and m_flow on *m_info, so this order depends on the members being
// declared in the order m_conn, m_info, m_flow. A null connection falls back to
// AccountConnection().
CPageNotePrint::CPageNotePrint(CAdoConnection* connection, QWidget* parent)
    : QWidget(parent), m_conn(connection ? *connection : AccountConnection()),
      m_info(std::make_unique<CNoteInfo>(&m_conn)),
      m_flow(std::make_unique<CNoteCatalogFlow>(*m_info, CurrentUserID())) {
    setObjectName("PageNotePrint");
    m_toolBar = new QToolBar;
    m_tree = new QTreeWidget;
    m_tree->setObjectName("FolderTree");
    m_tree->setHeaderHidden(true);
    m_notes = new QListWidget;
    m_notes->setObjectName("NoteList");
    m_notes->setViewMode(QListView::IconMode);
    m_notes->setIconSize(QSize(48, 48));
    m_notes->setGridSize(QSize(120, 90));
    m_notes->setResizeMode(QListView::Adjust);
    m_notes->setWordWrap(true);
    m_common = new QListWidget;
    m_common->setObjectName("CommonList");
    m_common->setFlow(QListView::LeftToRight);
    m_common->setMaximumHeight(70);
    m_common->setIconSize(QSize(32, 32));
    m_picker = new CTbxNoteBase(*m_info);

    // BuildActions fills m_toolBar and attaches context actions to m_notes, so both must exist
    // before it runs.
    BuildActions();
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* pickRow = new QHBoxLayout;
    pickRow->addWidget(new QLabel("票据:"));
    pickRow->addWidget(m_picker, 1);
    rightLayout->addLayout(pickRow);
    rightLayout->addWidget(new QLabel("常用票据"));
    rightLayout->addWidget(m_common);
    rightLayout->addWidget(m_notes, 1);
    auto* split = new QSplitter;
    split->addWidget(m_tree);
    split->addWidget(right);
    split->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(split, 1);

    // FillTree blocks the tree's signals, so this fires only for user changes. It refills just the
    // list, because rebuilding the tree from inside its own signal would destroy the item being
    // reported. If the id already matches m_level, nothing is refilled.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(0, IdRole).toInt() != m_level) {
            m_level = item->data(0, IdRole).toInt();
            FillNotes();
        }
    });
    // Activating a folder item descends into it. A note item runs the registry's default note
    // command on the note id, and does nothing when no default is registered.
    connect(m_notes, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item->data(KindRole).toInt() == FolderItem)
            ShowLevel(item->data(IdRole).toInt());
        else if (const NoteCommandStruct* open = CUiRegistry::Instance().DefaultNoteCommand())
            CUiRegistry::Instance().RunNoteCommand(*open, item->data(IdRole).toString());
    });
    // UpdateActions takes no arguments, so Qt drops the item arguments of this signal.
    connect(m_notes, &QListWidget::currentItemChanged, this, &CPageNotePrint::UpdateActions);
    connect(m_picker, &CTbxNoteBase::FolderChosen, this, &CPageNotePrint::ShowLevel);
    connect(m_picker, &CTbxNoteBase::AddRequested, this, &CPageNotePrint::NewNote);
    connect(m_picker, &CTbxNoteBase::NoteChosen, this, [this](const QString& noteId) {
        // A negative folder id from NoteLevelID is clamped to the root, e.g. -1 becomes 0. The
        // list is rebuilt for that folder, then the row whose id equals noteId is selected.
        ShowLevel(qMax(0, m_info->NoteLevelID(noteId)));
        for (int i = 0; i < m_notes->count(); ++i)
            if (m_notes->item(i)->data(IdRole).toString() == noteId)
                m_notes->setCurrentRow(i);
    });
    // The first fill comes after the connections, so the picker and the preset caption are set up
    // through the same paths as later refreshes.
    Refresh();
}

CPageNotePrint::~CPageNotePrint() = default;

void CPageNotePrint::BuildActions() {
    // Puts an action on the toolbar, or into MENU when one is given, and connects it to the member
    // slot. It returns the action so that keyed and m_preset can use it.
    auto add = [this](const QString& text, void (CPageNotePrint::*slot)(), QMenu* menu = nullptr) {
        QAction* a = menu ? menu->addAction(text) : m_toolBar->addAction(text);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // The note commands other subsystems registered (open, print, query, design, batch print, …) come first.
    QList<QAction*> noteActions;
    for (const NoteCommandStruct& command : CUiRegistry::Instance().NoteCommands()) {
        QAction* a = m_toolBar->addAction(ThemeIcon(command.icon), command.caption);
        a->setObjectName(command.id);
        // Each registered command is captured by value. The selection is read when the action is
        // triggered, so it may be an empty string when a folder or nothing is selected.
        connect(a, &QAction::triggered, this,
                [this, command] { CUiRegistry::Instance().RunNoteCommand(command, SelectedNote()); });
        noteActions << a;
    }
    if (!noteActions.isEmpty())
        m_toolBar->addSeparator();
    // The commands a cashier uses most also have keys, working anywhere on the page.
    auto keyed = [this](QAction* a, const QKeySequence& key) {
        a->setShortcut(key);
        // Attaching the action to the page with WidgetWithChildrenShortcut makes the key work
        // while focus is anywhere inside this page, but not elsewhere in the window.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    };
    add("新建票夹", &CPageNotePrint::NewFolder);
    keyed(add("新建票据", &CPageNotePrint::NewNote), QKeySequence(Qt::CTRL | Qt::Key_N));
    keyed(add("导入模板", &CPageNotePrint::ImportNote), QKeySequence(Qt::CTRL | Qt::Key_I));
    add("导出票据", &CPageNotePrint::ExportNote);
    add("删除票据", &CPageNotePrint::DeleteNote);
    auto* more = new QMenu(this);
    add("批量导入", &CPageNotePrint::BatchImport, more);
    add("重命名", &CPageNotePrint::RenameSelected, more);
    add("移动到...", &CPageNotePrint::MoveSelected, more);
    add("清空票夹", &CPageNotePrint::EmptyFolder, more);
    add("删除票夹", &CPageNotePrint::DeleteFolder, more);
    more->addSeparator();
    // Kept so UpdateActions can change its caption to fit the selected note.
    m_preset = add("设置预置格式", &CPageNotePrint::TogglePreset, more);
    add("设置票据类型", &CPageNotePrint::SetNoteType, more);
    add("设置常用...", &CPageNotePrint::SetCommon, more);
    add("同步模板...", &CPageNotePrint::ShowCopies, more);
    more->addSeparator();
    keyed(add("管理票据类型", &CPageNotePrint::ManageTypes, more), QKeySequence(Qt::CTRL | Qt::Key_T));
    add("管理票据图标", &CPageNotePrint::ManageIcons, more);
    add("管理常用票据", &CPageNotePrint::ManageCommon, more);
    QAction* menu = m_toolBar->addAction("更多");
    menu->setMenu(more);
    // Right-clicking the list shows the registered note commands followed by every entry of the
    // "more" menu, its separators included.
    m_notes->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_notes->addActions(noteActions);
    m_notes->addActions(more->actions());
}

// Everything that shows folders or notes is rebuilt: tree, list, common strip and picker.
void CPageNotePrint::Refresh() {
    FillTree();
    FillNotes();
    FillCommon();
    m_picker->Reload();
}

// The tree is rebuilt too, so its selection follows the new level. If no tree item has that id, no
// tree item is selected.
void CPageNotePrint::ShowLevel(int levelId) {
    m_level = levelId;
    FillTree();
    FillNotes();
}

void CPageNotePrint::FillTree() {
    // Without the blocker, clear() and setCurrentItem would fire currentItemChanged, which would
    // change m_level and refill the list halfway through the rebuild.
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    auto* root = new QTreeWidgetItem(m_tree, {"票据库"});
    root->setIcon(0, folder);
    // Id 0 is the library root, and LevelsOf(0) returns the top-level folders.
    root->setData(0, IdRole, 0);
    FillTreeChildren(root, 0);
    m_tree->expandAll();
    // Every item is walked to find the one whose id equals m_level and make it current.
    QTreeWidgetItemIterator it(m_tree);
    for (; *it; ++it)
        if ((*it)->data(0, IdRole).toInt() == m_level)
            m_tree->setCurrentItem(*it);
}

// Recurses once per folder, with one LevelsOf query each, so the depth follows the nesting of the
// folders.
void CPageNotePrint::FillTreeChildren(QTreeWidgetItem* item, int levelId) {
    for (const auto& l : m_info->LevelsOf(levelId)) {
        auto* child = new QTreeWidgetItem(item, {l.levelName});
        child->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        child->setData(0, IdRole, l.id);
        FillTreeChildren(child, l.id);
    }
}

void CPageNotePrint::FillNotes() {
    // Subfolders of m_level are listed first, then its notes.
    m_notes->clear();
    for (const auto& l : m_info->LevelsOf(m_level)) {
        auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), l.levelName, m_notes);
        item->setData(KindRole, FolderItem);
        item->setData(IdRole, l.id);
    }
    // A fixed number of queries per folder: the notes, their type names, their images (each decoded once).
    const QList<CNoteInfo::NoteStruct> notes = m_info->NotesOfLevel(m_level);
    // Both image ids of every note go into one ImagesByID call. An id with no image gives a null
    // QImage from value().
    QList<int> imageIds;
    for (const auto& n : notes)
        imageIds << n.imgTypeId << n.imgLogoId;
    const QHash<int, QImage> images = CNoteImgInfo(&m_conn).ImagesByID(imageIds);
    const QHash<int, QString> typeNames = CNoteTypeInfo(&m_conn).TypeNames();
    for (const auto& n : notes) {
        QImage image = images.value(n.imgTypeId);
        const QImage logo = images.value(n.imgLogoId);
        // A note with no style image gets the style's standard file icon at 48 pixels.
        if (image.isNull())
            image = style()->standardIcon(QStyle::SP_FileIcon).pixmap(48).toImage();
        if (!logo.isNull()) {
            // The logo sits in the lower right corner of the style image.
            image = image.scaled(48, 48, Qt::KeepAspectRatio).convertToFormat(QImage::Format_ARGB32);
            QPainter painter(&image);
            painter.drawImage(
                QRect(image.width() / 2, image.height() / 2, image.width() / 2, image.height() / 2), logo);
        }
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(image)), n.noteName, m_notes);
        item->setData(KindRole, NoteItem);
        item->setData(IdRole, n.noteId);
        // The tooltip lines are the name, the type name (empty for an unknown type id) and a
        // preset line only when isTemplet is set.
        item->setToolTip(
            QString("%1\n%2%3")
                .arg(n.noteName, typeNames.value(n.noteTypeId), n.isTemplet ? "\n预置格式" : ""));
    }
    // clear() dropped the selection, so the preset caption is brought back in line.
    UpdateActions();
}

void CPageNotePrint::FillCommon() {
    m_common->clear();
    // Lists the current user's common notes. A row gets an icon only when its style image was
    // found, and carries the note id in IdRole.
    const QList<CNoteComInfo::ComNoteStruct> entries = CNoteComInfo(&m_conn).List(CurrentUserID());
    QList<int> imageIds;
    for (const auto& c : entries)
        imageIds << c.imgTypeId;
    const QHash<int, QImage> images = CNoteImgInfo(&m_conn).ImagesByID(imageIds);
    for (const auto& c : entries) {
        const QImage image = images.value(c.imgTypeId);
        auto* item = new QListWidgetItem(c.shortName, m_common);
        if (!image.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(image)));
        item->setData(IdRole, c.noteId);
    }
}

void CPageNotePrint::UpdateActions() {
    const QString note = SelectedNote();
    // m_preset is null until BuildActions has created it. With no note selected, the default
    // caption is shown; otherwise m_flow supplies the caption for that note.
    if (m_preset)
        m_preset->setText(note.isEmpty() ? QString("设置预置格式") : m_flow->PresetCommandText(note));
}

QString CPageNotePrint::SelectedNote() const {
    const QListWidgetItem* item = m_notes->currentItem();
    return item && item->data(KindRole).toInt() == NoteItem ? item->data(IdRole).toString() : QString();
}

int CPageNotePrint::SelectedFolder() const {
    const QListWidgetItem* item = m_notes->currentItem();
    // 0 means "none" here, so callers treat a zero result as no folder selected.
    return item && item->data(KindRole).toInt() == FolderItem ? item->data(IdRole).toInt() : 0;
}

void CPageNotePrint::NewFolder() {
    // The dialog creates the folder under m_level. ShowLevel(m_level) then rebuilds the tree and
    // the list so the new folder appears in both.
    CDlgNewNoteSet dialog(*m_flow, m_level, this);
    if (dialog.exec() == QDialog::Accepted)
        ShowLevel(m_level);
}

void CPageNotePrint::RenameSelected() {
    const QString note = SelectedNote();
    const int folder = SelectedFolder();
    if (note.isEmpty() && folder == 0)
        return;
    // Renames either the selected folder or the selected note, so only one of folder and note is
    // set. Refresh follows because names appear in the tree, the list, the picker and the common
    // strip.
    CDlgNoteRename dialog(*m_flow, folder, note,
                          note.isEmpty() ? m_info->LevelName(folder) : m_info->NoteName(note), this);
    if (dialog.exec() == QDialog::Accepted)
        Refresh();
}

void CPageNotePrint::MoveSelected() {
    const QString note = SelectedNote();
    const int folder = SelectedFolder();
    if (note.isEmpty() && folder == 0)
        return;
    // The dialog gets -1 when a note is being moved, and the folder's id when a folder is.
    CDlgMoveTo dialog(*m_info, note.isEmpty() ? "移动票夹" : "移动票据", folder == 0 ? -1 : folder, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (note.isEmpty())
        m_flow->MoveFolder(folder, dialog.ChosenLevel());
    else
        m_flow->MoveNote(note, dialog.ChosenLevel());
    // The view stays on the current folder; the moved item leaves it.
    ShowLevel(m_level);
}

void CPageNotePrint::EmptyFolder() {
    // Targets the selected subfolder, else the folder being shown. Requiring folder > 0 keeps the
    // root out of it.
    const int folder = SelectedFolder() ? SelectedFolder() : m_level;
    if (folder > 0 && m_flow->EmptyFolder(folder))
        Refresh();
}

void CPageNotePrint::DeleteFolder() {
    const int folder = SelectedFolder() ? SelectedFolder() : m_level;
    if (folder <= 0)
        return;
    // The parent is read before deleting because, if the deleted folder is the one on show, the
    // page moves up to it.
    const int parent = m_info->ParentLevel(folder);
    if (!m_flow->DeleteFolder(folder))
        return;
    if (folder == m_level)
        m_level = parent;
    Refresh();
}

void CPageNotePrint::NewNote() {
    // Each creating or importing command first asks CNoteCatalogFlow for permission and returns
    // silently when refused.
    if (!CNoteCatalogFlow::MayCreate())
        return;
    CNewNoteWizard wizard(*m_info, m_level, this);
    if (wizard.exec() == QDialog::Accepted)
        Refresh();
}

void CPageNotePrint::ImportNote() {
    if (!CNoteCatalogFlow::MayImport())
        return;
    CNoteImportWizard wizard(*m_info, m_level, this);
    if (wizard.exec() == QDialog::Accepted)
        Refresh();
}

void CPageNotePrint::BatchImport() {
    if (!CNoteCatalogFlow::MayBatchImport())
        return;
    CDlgNoteBatchImport dialog(*m_info, m_level, this);
    if (dialog.exec() == QDialog::Accepted)
        Refresh();
}

void CPageNotePrint::ExportNote() {
    const QString note = SelectedNote();
    if (note.isEmpty())
        return;
    const QString path = Prompt().ChooseSaveFile("导出票据", "模板文件 (*.ch6);;所有文件 (*.*)",
                                                 m_info->NoteName(note) + ".ch6");
    if (path.isEmpty())
        return;
    // A path without a suffix gets ".ch6" added, e.g. "/tmp/bill" becomes "/tmp/bill.ch6", while
    // "/tmp/bill.txt" is kept as it is.
    CNoteImportFlow(*m_info, CurrentUserID())
        .Export(note, QFileInfo(path).suffix().isEmpty() ? path + ".ch6" : path);
}

void CPageNotePrint::DeleteNote() {
    const QString note = SelectedNote();
    if (!note.isEmpty() && m_flow->DeleteNote(note))
        Refresh();
}

void CPageNotePrint::TogglePreset() {
    const QString note = SelectedNote();
    // Only the list is refilled, because the preset mark shows only in note tooltips.
    if (!note.isEmpty() && m_flow->TogglePreset(note))
        FillNotes();
}

void CPageNotePrint::SetNoteType() {
    const QString note = SelectedNote();
    if (note.isEmpty())
        return;
    // The dialog opens on the note's current type. The list is refilled only when m_flow accepts
    // the change.
    CDlgNoteTypeSet dialog(m_conn, m_info->NoteTypeID(note), this);
    if (dialog.exec() == QDialog::Accepted && m_flow->SetNoteType(note, dialog.ChosenType()))
        FillNotes();
}

void CPageNotePrint::SetCommon() {
    const QString note = SelectedNote();
    // Needs both a selected note and the common-notes permission; the strip is refilled on accept.
    if (note.isEmpty() || !CNoteCatalogFlow::MayManageCommon())
        return;
    CComPropModify dialog(m_conn, CurrentUserID(), note, 0, this);
    if (dialog.exec() == QDialog::Accepted)
        FillCommon();
}

void CPageNotePrint::ShowCopies() {
    const QString note = SelectedNote();
    if (note.isEmpty())
        return;
    CDlgNoteSynchronize dialog(*m_info, note, this);
    // Nothing is refilled after the synchronize dialog closes.
    dialog.exec();
}

void CPageNotePrint::ManageTypes() {
    if (!CNoteCatalogFlow::MayManageTypes())
        return;
    CNoteTypeManager dialog(m_conn, this);
    dialog.exec();
    // The list is refilled however the dialog closed, since type names appear in the note
    // tooltips.
    FillNotes();
}

void CPageNotePrint::ManageIcons() {
    CNoteIconManager dialog(m_conn, this);
    dialog.exec();
    // Icons may have been changed, so the list is redrawn whatever the result.
    FillNotes();
}

void CPageNotePrint::ManageCommon() {
    if (!CNoteCatalogFlow::MayManageCommon())
        return;
    CDlgComNoteManager dialog(m_conn, CurrentUserID(), this);
    if (dialog.exec() == QDialog::Accepted)
        FillCommon();
}
