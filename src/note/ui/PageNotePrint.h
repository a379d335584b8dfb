#pragma once

#include <QWidget>
#include <memory>

class CAdoConnection;
class CNoteCatalogFlow;
class CNoteInfo;
class CTbxNoteBase;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QToolBar;
class QAction;

// The note library: folder tree, the notes and subfolders of the folder shown, the user's frequently used
// notes and the catalogue commands. Opening a note for printing belongs to the printing window.
class CPageNotePrint : public QWidget {
    Q_OBJECT
public:
    explicit CPageNotePrint(CAdoConnection* connection = nullptr, QWidget* parent = nullptr);
    ~CPageNotePrint() override;

    int CurrentLevel() const { return m_level; }
    void ShowLevel(int levelId);
    // The NoteID selected in the list; empty when a folder or nothing is selected.
    QString SelectedNote() const;
    int SelectedFolder() const; // 0 when none
    void Refresh();

    // Commands
    void NewFolder();
    void RenameSelected();
    void MoveSelected();
    void EmptyFolder();
    void DeleteFolder();
    void NewNote();
    void ImportNote();
    void BatchImport();
    void ExportNote();
    void DeleteNote();
    void TogglePreset();
    void SetNoteType();
    void SetCommon();
    void ShowCopies();
    void ManageTypes();
    void ManageIcons();
    void ManageCommon();

    QTreeWidget* Tree() const { return m_tree; }
    QListWidget* Notes() const { return m_notes; }
    QListWidget* Common() const { return m_common; }

private:
    void BuildActions();
    void FillTree();
    void FillTreeChildren(QTreeWidgetItem* item, int levelId);
    void FillNotes();
    void FillCommon();
    void UpdateActions();

    CAdoConnection& m_conn;
    std::unique_ptr<CNoteInfo> m_info;
    std::unique_ptr<CNoteCatalogFlow> m_flow;
    int m_level = 0;
    QToolBar* m_toolBar;
    QTreeWidget* m_tree;
    QListWidget* m_notes;
    QListWidget* m_common;
    CTbxNoteBase* m_picker;
    QAction* m_preset = nullptr;
};
