/*
 * Reads and sets the selection of a CListView by the integer IDs found in one named column of its
 * model. Both directions go through IdAt, which maps a source row to its ID, and both treat 0 or a
 * negative ID as a row without a record.
 */
#include "widgets/ui/ListViewSelection.h"

#include "widgets/ListModel.h"
#include "widgets/ui/ListView.h"

#include <QItemSelectionModel>
#include <QTableView>

CListViewSelection::CListViewSelection(CListView& list, const QString& idColumn)
    : m_list(list), m_column(idColumn) {}

int CListViewSelection::IdAt(int sourceRow) const {
    const CListModel* model = m_list.Model();
    // A negative or out-of-range row, such as the totals row, gives 0; a cell that does not
    // convert to an integer gives 0 as well.
    if (sourceRow < 0 || sourceRow >= int(model->Rows().size()))
        return 0;
    return model->Rows()[sourceRow].value(model->ColumnIndex(m_column)).toInt();
}

QList<int> CListViewSelection::SelectedIds() const {
    QList<int> ids;
    for (const QModelIndex& index : m_list.Table()->selectionModel()->selectedRows()) {
        const int id = IdAt(m_list.Model()->SourceRow(index.row()));
        // Rows carrying the same ID add it only once.
        if (id > 0 && !ids.contains(id))
            ids << id;
    }
    return ids;
}

void CListViewSelection::Select(const QList<int>& ids) {
    QItemSelectionModel* selection = m_list.Table()->selectionModel();
    selection->clearSelection();
    const CListModel* model = m_list.Model();
    for (int row = 0; row < model->RowShownCount(); ++row) {
        const int id = IdAt(model->SourceRow(row));
        if (id > 0 && ids.contains(id))
            selection->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}
