#pragma once

#include <QList>
#include <QString>

class CListView;

// Selection of a list by the record IDs its rows carry, for pages that act on "the selected entries" and
// select what a search found. Rows without a positive ID (totals) are never counted.
class CListViewSelection {
public:
    explicit CListViewSelection(CListView& list, const QString& idColumn = QStringLiteral("ID"));

    // The IDs of the selected rows, each once, in the order they were selected.
    QList<int> SelectedIds() const;
    // Selects exactly the shown rows whose ID is among IDS.
    void Select(const QList<int>& ids);

private:
    int IdAt(int sourceRow) const;

    CListView& m_list;
    QString m_column;
};
