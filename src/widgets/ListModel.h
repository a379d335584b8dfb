#pragma once

#include "widgets/ListColumn.h"
#include "widgets/ListTable.h"

#include <QAbstractTableModel>
#include <vector>

class IListRowSource;

// The rows of a list for the list view: every column of the source is kept, the visible ones are shown in
// the user's order; rows pass the columns' filters and an optional search text, are sorted by the sorted
// columns in priority order, and a last "合计" row sums the summed columns over the rows shown. The model
// stays free of widgets; the rows come from an IListRowSource or are handed over whole.
class CListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles {
        RawRole = Qt::UserRole + 1, // the stored value
        SourceRowRole,              // index into Rows(), -1 on the "合计" row
        TotalRowRole,               // true on the "合计" row
    };
    explicit CListModel(QObject* parent = nullptr);

    void SetColumns(const ListColumns& columns);
    const ListColumns& Columns() const { return m_columns; }
    int ColumnIndex(const QString& key) const; // into Columns(), -1 when absent
    // The rows, each with one value per column of Columns(), in that order.
    void SetRows(std::vector<QVariantList> rows);
    const std::vector<QVariantList>& Rows() const { return m_rows; }
    bool Load(IListRowSource& source, QString& error);

    // The user's settings; each re-applies what it affects and emits SettingsChanged.
    void SetColumnVisible(const QString& key, bool visible);
    void SetColumnWidth(const QString& key, int width);
    void MoveColumn(int fromShown, int toShown); // positions among the shown columns
    void SetColumnFilter(const QString& key, const QString& filter1, const QString& filter2);
    void SetColumnSum(const QString& key, bool sum);
    // Sorts by one column (a click on its header): the others lose their sort.
    void sort(int shownColumn, Qt::SortOrder order = Qt::AscendingOrder) override;
    void SetSearchText(const QString& text);
    // Replaces every column setting at once (the column dialog, a reset).
    void ApplyColumns(const ListColumns& columns);

    int ShownCount() const { return int(m_shown.size()); }
    const ListColumnStruct& ShownColumn(int shown) const { return m_columns[m_shown[shown]]; }
    int RowShownCount() const { return int(m_view.size()); }
    int SourceRow(int row) const; // -1 for the "合计" row or out of range
    bool HasTotalRow() const { return m_hasTotal; }
    double Total(const QString& key) const;
    // The list as shown, for printing and export.
    ListTableStruct Table(const QString& title = {}, const QString& footer = {}) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void SettingsChanged();

private:
    void Rebuild(); // shown columns, filter, sort and totals, inside a model reset
    void UpdateShown();
    void UpdateView();
    void SortView();
    void UpdateTotals();
    bool Passes(const QVariantList& row) const;
    int LabelColumn() const; // shown column that says "合计"

    ListColumns m_columns;
    std::vector<QVariantList> m_rows;
    std::vector<int> m_shown; // indexes into m_columns, in display order
    std::vector<int> m_view;  // indexes into m_rows, filtered and sorted
    std::vector<double> m_totals;
    bool m_hasTotal = false;
    QString m_search;
};
