#pragma once

#include <QAbstractProxyModel>

// The "合计" row of a list model alone, for the footer that stays in sight below the rows however far the
// list is scrolled. Empty when the list has no total row.
class CListTotalProxy : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit CListTotalProxy(QObject* parent = nullptr);
    void setSourceModel(QAbstractItemModel* source) override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

private:
    bool HasTotal() const;
};
