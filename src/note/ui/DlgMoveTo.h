#pragma once

#include <QDialog>

class CNoteInfo;
class QTreeWidget;
class QTreeWidgetItem;

// Chooses the folder a folder or note moves to ("移动票夹", "移动票据"); the root is "票据库".
class CDlgMoveTo : public QDialog {
    Q_OBJECT
public:
    // EXCLUDEDLEVEL (a folder being moved) is left out with its subtree.
    CDlgMoveTo(CNoteInfo& notes, const QString& caption, int excludedLevel = -1, QWidget* parent = nullptr);
    int ChosenLevel() const;
    QTreeWidget* Tree() const { return m_tree; }

private:
    void AddChildren(QTreeWidgetItem* item, int levelId, int excludedLevel);
    CNoteInfo& m_notes;
    QTreeWidget* m_tree;
};
