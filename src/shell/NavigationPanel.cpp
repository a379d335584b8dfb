/*
 * Fills a tree with the navigation entries of one scope and reports activated entries. The entries
 * are copied from the registry once and grouped under bold top-level items in their order. Each
 * child item stores its index into that copy, which Activate uses to emit the entry itself.
 */
#include "shell/NavigationPanel.h"

#include "widgets/ui/ThemeIcon.h"

#include <QHeaderView>

namespace {
// Role on entry items that holds the entry's index in m_entries; group items leave it unset.
enum { EntryIndexRole = Qt::UserRole + 1 };

// Any group not listed here gets the generic folder icon.
QString groupIcon(const QString& group) {
    static const QHash<QString, QString> icons = {
        {"票据", "folder-documents"},       {"票据管理", "view-list-details"},
        {"日记账", "x-office-spreadsheet"}, {"银行对账", "view-financial-list"},
        {"基础资料", "folder-database"},    {"系统设置", "preferences-system"},
        {"系统管理", "preferences-system"}};
    return icons.value(group, "folder");
}
} // namespace

CNavigationPanel::CNavigationPanel(UiScope scope, QWidget* parent)
    : QTreeWidget(parent), m_entries(CUiRegistry::Instance().Navigation(scope)) {
    setObjectName("Navigation");
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(14);
    setIconSize(QSize(22, 22));
    setMinimumWidth(160);
    QTreeWidgetItem* group = nullptr;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const NavEntryStruct& entry = m_entries[i];
        // A new group item starts whenever the group text differs from the previous entry's, so
        // entries must arrive grouped; a group interrupted by another group appears twice.
        if (!group || group->text(0) != entry.group) {
            group = new QTreeWidgetItem(this, {entry.group});
            group->setIcon(0, ThemeIcon(groupIcon(entry.group)));
            // Enabled only, so a group header cannot be selected.
            group->setFlags(Qt::ItemIsEnabled);
            QFont bold = font();
            bold.setBold(true);
            group->setFont(0, bold);
        }
        auto* item = new QTreeWidgetItem(group, {entry.caption});
        item->setIcon(0, ThemeIcon(entry.icon));
        item->setData(0, EntryIndexRole, i);
        item->setToolTip(0, entry.caption);
    }
    expandAll();
    // Both a single click and activation, by double click or Enter, emit the entry.
    connect(this, &QTreeWidget::itemClicked, this, &CNavigationPanel::Activate);
    connect(this, &QTreeWidget::itemActivated, this, &CNavigationPanel::Activate);
}

void CNavigationPanel::Activate(QTreeWidgetItem* item) {
    // Group items carry no index and are ignored.
    if (!item || !item->data(0, EntryIndexRole).isValid())
        return;
    emit EntryActivated(m_entries[item->data(0, EntryIndexRole).toInt()]);
}

// Searches every top-level item with GROUP's text and returns the first child whose text equals
// CAPTION.
QTreeWidgetItem* CNavigationPanel::FindEntry(const QString& group, const QString& caption) const {
    for (int g = 0; g < topLevelItemCount(); ++g) {
        QTreeWidgetItem* top = topLevelItem(g);
        if (top->text(0) != group)
            continue;
        for (int i = 0; i < top->childCount(); ++i)
            if (top->child(i)->text(0) == caption)
                return top->child(i);
    }
    return nullptr;
}

QStringList CNavigationPanel::Groups() const {
    QStringList groups;
    for (int g = 0; g < topLevelItemCount(); ++g)
        groups << topLevelItem(g)->text(0);
    return groups;
}
