#pragma once

#include "basedata/BaseTypes.h"

#include <QWidget>
#include <memory>

class CAdoConnection;
class CBaseArchive;
class CListView;
class QAction;
class QComboBox;
class QLabel;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

// One archive in the base-data panel: the category tree, the records of the chosen category with the
// columns of the class's field rows, and the commands. The units page chooses the unit kind; the user-class
// page ("自定义数据") chooses the class and manages classes and columns. Every command checks its right. The
// records show in the shared list view, the commands in its tool bar (which folds what does not fit).
class CPageBaseArchive : public QWidget {
    Q_OBJECT
public:
    // CLASSID 0 makes the user-class page.
    explicit CPageBaseArchive(int classId, QWidget* parent = nullptr, CAdoConnection* connection = nullptr);
    ~CPageBaseArchive() override;

    int ClassID() const;
    CBaseArchive* Archive() const { return m_archive.get(); }
    QTreeWidget* Tree() const { return m_tree; }
    CListView* List() const { return m_list; }
    QTableView* Table() const;
    QComboBox* ClassBox() const { return m_classBox; }
    QComboBox* KindBox() const { return m_kindBox; }
    // Shown while the list holds search results instead of a category's records.
    QLabel* FilterLabel() const { return m_filterLabel; }
    int CurrentLevel() const;
    QList<int> SelectedItems() const;
    void SelectLevel(int levelId);
    // The columns the list and the generic editor show.
    QList<BaseFieldStruct> Fields() const;

public slots:
    void Refresh();
    void AddLevel();
    void EditLevel();
    void CancelLevel();
    void MoveLevel();
    void AddItem();
    void EditItem();
    void CancelItems();
    void MoveItems();
    void Search();
    void EditClassProperties();
    void AddColumn();
    void EditColumn();
    void DropColumn();
    void NewClass();
    void DeleteClass();

private:
    void Build();
    QAction* Command(const QString& text, const QString& icon, void (CPageBaseArchive::*slot)(),
                     const QString& name = {});
    void SetClass(int classId);
    void FillTree();
    void FillChildren(QTreeWidgetItem* item);
    void ShowItems(const QList<BaseItemStruct>& items);
    void ReloadClasses(int select);
    bool OpenEditor(int itemId);
    bool AskLevelName(const QString& title, QString& name);
    int ChooseLevel();
    void ShowFailure();
    void SetFilter(const QString& text);

    CAdoConnection* m_connection;
    bool m_customPage;
    std::unique_ptr<CBaseArchive> m_archive;
    QTreeWidget* m_tree = nullptr;
    CListView* m_list = nullptr;
    QList<BaseItemStruct> m_items; // the records shown, in the list model's row order
    QComboBox* m_classBox = nullptr;
    QComboBox* m_kindBox = nullptr;
    QLabel* m_filterLabel = nullptr;
    int m_chosenColumn = -1; // index into m_fields of the column the user chose
    QList<BaseFieldStruct> m_fields;
};
