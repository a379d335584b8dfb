#pragma once

#include "widgets/UiRegistry.h"

#include <QTreeWidget>

// The navigation panel: the registered entries under their groups, in the registry's order; a group without
// entries does not show. A click or Enter on an entry asks to open it.
class CNavigationPanel : public QTreeWidget {
    Q_OBJECT
public:
    explicit CNavigationPanel(UiScope scope, QWidget* parent = nullptr);
    // The entry shown under CAPTION in GROUP, nullptr when none (tests and the screenshot script).
    QTreeWidgetItem* FindEntry(const QString& group, const QString& caption) const;
    QStringList Groups() const;

signals:
    void EntryActivated(const NavEntryStruct& entry);

private:
    void Activate(QTreeWidgetItem* item);
    std::vector<NavEntryStruct> m_entries;
};
