/*
 * Dialog that shows the folder tree from CNoteInfo::LevelsOf under a root item 票据库 with id 0, with
 * each item holding its folder id in Qt::UserRole, and reports the id of the selected folder.
 */
#include "note/ui/DlgMoveTo.h"

#include "note/NoteInfo.h"

#include <QDialogButtonBox>
#include <QTreeWidget>
#include <QVBoxLayout>

CDlgMoveTo::CDlgMoveTo(CNoteInfo& notes, const QString& caption, int excludedLevel, QWidget* parent)
    : QDialog(parent), m_notes(notes) {
    setWindowTitle(caption);
    m_tree = new QTreeWidget;
    m_tree->setHeaderHidden(true);
    auto* root = new QTreeWidgetItem(m_tree, {"票据库"});
    root->setData(0, Qt::UserRole, 0);
    AddChildren(root, 0, excludedLevel);
    m_tree->expandAll();
    // The root starts selected, so accepting without choosing anything gives 0.
    m_tree->setCurrentItem(root);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CDlgMoveTo::AddChildren(QTreeWidgetItem* item, int levelId, int excludedLevel) {
    for (const auto& l : m_notes.LevelsOf(levelId)) {
        // Skipping the excluded folder also skips its whole subtree, because the recursion never
        // descends into it.
        if (l.id == excludedLevel)
            continue;
        auto* child = new QTreeWidgetItem(item, {l.levelName});
        child->setData(0, Qt::UserRole, l.id);
        AddChildren(child, l.id, excludedLevel);
    }
}

int CDlgMoveTo::ChosenLevel() const {
    const QTreeWidgetItem* item = m_tree->currentItem();
    // With no current item the root id 0 is returned.
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}
