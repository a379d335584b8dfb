#pragma once

#include <QDialog>

class CBaseArchive;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The pop-up of the tree-and-list pickers: the class's categories on the left, the chosen category's records
// on the right (preceded by "(无)", "(查找)", "(添加)" by style), a search box over names and mnemonic codes.
// With LEVELSONLY it picks a category instead (moving records and categories).
class CDlgBasePick : public QDialog {
    Q_OBJECT
public:
    CDlgBasePick(CBaseArchive& archive, int styles, bool levelsOnly = false, QWidget* parent = nullptr);

    // The chosen record (or category) and its text; 0 with "(无)".
    int SelectedID() const { return m_selectedId; }
    QString SelectedText() const { return m_selectedText; }
    QTreeWidget* Tree() const { return m_tree; }
    QListWidget* List() const { return m_list; }
    QLineEdit* SearchBox() const { return m_search; }
    void ShowLevel(int levelId);
    void RunSearch(const QString& text);

private:
    void FillChildren(QTreeWidgetItem* parent);
    void ShowItems(const QList<struct BaseItemStruct>& items);
    void OnListActivated();
    void OnAccept();

    CBaseArchive& m_archive;
    int m_styles;
    bool m_levelsOnly;
    QTreeWidget* m_tree;
    QListWidget* m_list = nullptr;
    QLineEdit* m_search = nullptr;
    int m_selectedId = 0;
    QString m_selectedText;
};
