/*
 * Exposes only the last row of a CListModel, its total row, as a flat model of one row. Every
 * structural change of the source is passed on as a reset. A dataChanged from the source is passed
 * on as the whole of row 0.
 */
#include "widgets/ListTotalProxy.h"

#include "widgets/ListModel.h"

CListTotalProxy::CListTotalProxy(QObject* parent) : QAbstractProxyModel(parent) {}

void CListTotalProxy::setSourceModel(QAbstractItemModel* source) {
    // The reset brackets the disconnect and the reconnect, so views never see the old and the new
    // source mixed.
    beginResetModel();
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        // The list model changes by resets only; anything else is passed on as one as well.
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { beginResetModel(); });
        connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        connect(source, &QAbstractItemModel::layoutChanged, this, [this] { endResetModel(); });
        // The changed range is not inspected; all columns of row 0 are reported as changed.
        connect(source, &QAbstractItemModel::dataChanged, this, [this] {
            if (HasTotal())
                emit dataChanged(index(0, 0), index(0, columnCount() - 1));
        });
    }
    endResetModel();
}

bool CListTotalProxy::HasTotal() const {
    // A source that is not a CListModel never has a total, so the proxy then has no rows.
    const auto* list = qobject_cast<const CListModel*>(sourceModel());
    return list && list->HasTotalRow();
}

QModelIndex CListTotalProxy::index(int row, int column, const QModelIndex& parent) const {
    return !parent.isValid() && row == 0 && HasTotal() && column >= 0 && column < columnCount()
               ? createIndex(row, column)
               : QModelIndex();
}

QModelIndex CListTotalProxy::parent(const QModelIndex&) const {
    return {};
}

int CListTotalProxy::rowCount(const QModelIndex& parent) const {
    return !parent.isValid() && HasTotal() ? 1 : 0;
}

int CListTotalProxy::columnCount(const QModelIndex& parent) const {
    return !parent.isValid() && sourceModel() ? sourceModel()->columnCount() : 0;
}

QModelIndex CListTotalProxy::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    // Proxy row 0 always maps to the source's last row, where the list model keeps its total row.
    return sourceModel()->index(sourceModel()->rowCount() - 1, proxyIndex.column());
}

QModelIndex CListTotalProxy::mapFromSource(const QModelIndex& sourceIndex) const {
    // Any source index other than the last row has no counterpart here.
    if (!sourceIndex.isValid() || !HasTotal() || sourceIndex.row() != sourceModel()->rowCount() - 1)
        return {};
    return index(0, sourceIndex.column());
}
