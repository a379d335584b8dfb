/*
 * Table model that keeps every source column and row and maps what the view sees onto them.
 * m_shown lists the visible columns in their order, m_view lists the source rows that pass filters
 * and search in sort order, and m_totals holds one sum per column. Setting changes go through
 * ApplyColumns, which runs Rebuild inside a model reset. Rebuild refreshes shown columns before
 * the view, since the search looks only at shown columns, and the view before the totals, which
 * sum only viewed rows. When a shown column is summed, one extra row after the view carries the
 * totals.
 */
#include "widgets/ListModel.h"

#include "widgets/ListRowSource.h"

#include <QCollator>
#include <QDateTime>
#include <QFont>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Label of the total row, shown in the first shown column that is not summed.
const QString TotalText = QStringLiteral("合计");

// A column's values turned once into something quick to compare: numbers and dates as doubles (NULL lowest),
// texts as collation keys of the Chinese locale (pinyin order), so 100,000 rows sort without converting a
// QVariant per comparison.
struct SortKey {
    bool descending = false;
    // Text columns compare by collation key and the others by number; only the matching vector is
    // filled.
    bool text = false;
    std::vector<double> numbers;
    std::vector<QCollatorSortKey> texts;
};

// Keys cover every row of rows, not just the view, because the sort compares source row indexes.
// Numbers and dates start at minus infinity. A date stays there when its cell cannot be read, so
// it sorts first ascending and last descending.
SortKey makeKey(const ListColumnStruct& column, int index, const std::vector<QVariantList>& rows,
                const QCollator& collator) {
    SortKey key;
    key.descending = column.sortType == 2;
    key.text = !column.IsNumber() && !column.IsDate();
    if (key.text) {
        key.texts.reserve(rows.size());
        for (const QVariantList& row : rows)
            key.texts.push_back(collator.sortKey(row[index].toString()));
        return key;
    }
    key.numbers.resize(rows.size(), -std::numeric_limits<double>::infinity());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (column.IsDate()) {
            QDateTime d;
            if (ListCellDate(rows[i][index], d))
                key.numbers[i] = double(d.toMSecsSinceEpoch());
        } else {
            ListCellNumber(rows[i][index], key.numbers[i]);
        }
    }
    return key;
}

// Three-way result: two minus-infinity cells compare equal, and descending columns flip the sign.
int compareAt(const SortKey& key, int a, int b) {
    int c = 0;
    if (key.text)
        c = key.texts[a].compare(key.texts[b]);
    else
        c = key.numbers[a] < key.numbers[b] ? -1 : (key.numbers[b] < key.numbers[a] ? 1 : 0);
    return key.descending ? -c : c;
}
} // namespace

CListModel::CListModel(QObject* parent) : QAbstractTableModel(parent) {}

void CListModel::SetColumns(const ListColumns& columns) {
    // Old rows are dropped because their values are laid out by the old column list.
    beginResetModel();
    m_columns = columns;
    m_rows.clear();
    Rebuild();
    endResetModel();
}

int CListModel::ColumnIndex(const QString& key) const {
    // Keys match case-insensitively, and the first match wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void CListModel::SetRows(std::vector<QVariantList> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    // Short rows are padded with nulls so that indexing by column in Passes, makeKey and
    // UpdateTotals stays in range; longer rows are kept as they are.
    for (QVariantList& row : m_rows)
        while (row.size() < m_columns.size())
            row << QVariant();
    Rebuild();
    endResetModel();
}

bool CListModel::Load(IListRowSource& source, QString& error) {
    QStringList keys;
    for (const ListColumnStruct& c : m_columns)
        keys << c.key;
    std::vector<QVariantList> rows;
    // Keys are fetched in column order so each row lines up with m_columns. On failure the model
    // is emptied before false is returned.
    if (!source.Fetch(keys, rows, error)) {
        SetRows({});
        return false;
    }
    SetRows(std::move(rows));
    return true;
}

void CListModel::ApplyColumns(const ListColumns& columns) {
    // Unknown keys are ignored, and columns left out keep their settings. SettingsChanged is
    // emitted only after the reset has ended.
    beginResetModel();
    // Columns are matched by key, so rows keep their values whatever the new order.
    ListColumns next = m_columns;
    for (const ListColumnStruct& c : columns) {
        const int i = ColumnIndex(c.key);
        if (i >= 0)
            next[i] = c;
    }
    m_columns = next;
    Rebuild();
    endResetModel();
    emit SettingsChanged();
}

void CListModel::SetColumnVisible(const QString& key, bool visible) {
    const int i = ColumnIndex(key);
    // An unknown key or an unchanged visibility causes no reset and no signal. Sum and filter
    // changes, in contrast, always rebuild.
    if (i < 0 || m_columns[i].visible == visible)
        return;
    ListColumns next = m_columns;
    next[i].visible = visible;
    ApplyColumns(next);
}

void CListModel::SetColumnWidth(const QString& key, int width) {
    const int i = ColumnIndex(key);
    if (i < 0 || m_columns[i].width == width)
        return;
    m_columns[i].width = width; // no reset: the view already shows it
    emit SettingsChanged();
}

void CListModel::SetColumnSum(const QString& key, bool sum) {
    const int i = ColumnIndex(key);
    if (i < 0)
        return;
    ListColumns next = m_columns;
    next[i].sum = sum;
    ApplyColumns(next);
}

void CListModel::SetColumnFilter(const QString& key, const QString& filter1, const QString& filter2) {
    const int i = ColumnIndex(key);
    if (i < 0)
        return;
    ListColumns next = m_columns;
    next[i].filter1 = filter1;
    next[i].filter2 = filter2;
    ApplyColumns(next);
}

// Positions count among shown columns only. With shown order A, B, C, moving 0 to 2 gives B, C, A,
// with orders 0, 1, 2. Hidden columns then get 3, 4 and so on in Columns() order.
void CListModel::MoveColumn(int fromShown, int toShown) {
    if (fromShown < 0 || toShown < 0 || fromShown >= ShownCount() || toShown >= ShownCount() ||
        fromShown == toShown)
        return;
    std::vector<int> order = m_shown;
    const int moved = order[fromShown];
    order.erase(order.begin() + fromShown);
    order.insert(order.begin() + toShown, moved);
    ListColumns next = m_columns;
    for (int pos = 0; pos < int(order.size()); ++pos)
        next[order[pos]].order = pos;
    // Hidden columns keep their place after the shown ones.
    int pos = int(order.size());
    for (int i = 0; i < next.size(); ++i)
        if (!next[i].visible)
            next[i].order = pos++;
    ApplyColumns(next);
}

void CListModel::sort(int shownColumn, Qt::SortOrder order) {
    if (shownColumn < 0 || shownColumn >= ShownCount())
        return;
    ListColumns next = m_columns;
    for (ListColumnStruct& c : next) {
        // Every column loses its direction and priority, so only the clicked one sorts; sortType 1
        // is ascending and 2 descending.
        c.sortType = 0;
        c.sort = 0;
    }
    next[m_shown[shownColumn]].sortType = order == Qt::AscendingOrder ? 1 : 2;
    next[m_shown[shownColumn]].sort = 1;
    ApplyColumns(next);
}

void CListModel::SetSearchText(const QString& text) {
    if (text == m_search)
        return;
    beginResetModel();
    m_search = text;
    UpdateView();
    UpdateTotals();
    endResetModel();
}

void CListModel::Rebuild() {
    UpdateShown();
    UpdateView();
    UpdateTotals();
}

void CListModel::UpdateShown() {
    m_shown.clear();
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].visible)
            m_shown.push_back(i);
    // stable_sort keeps columns with equal order values in Columns() order.
    std::stable_sort(m_shown.begin(), m_shown.end(),
                     [this](int a, int b) { return m_columns[a].order < m_columns[b].order; });
}

bool CListModel::Passes(const QVariantList& row) const {
    for (int i = 0; i < m_columns.size(); ++i) {
        const ListColumnStruct& c = m_columns[i];
        if (c.filter1.isEmpty() && c.filter2.isEmpty())
            continue;
        const QVariant& v = row[i];
        if (c.IsNumber()) {
            double n = 0;
            if (!ListCellNumber(v, n))
                return false;
            if (!c.filter1.isEmpty() && n < c.filter1.toDouble())
                return false;
            if (!c.filter2.isEmpty() && n > c.filter2.toDouble())
                return false;
        } else if (c.IsDate()) {
            QDateTime d;
            if (!ListCellDate(v, d))
                return false;
            const QDate day = d.date();
            if (!c.filter1.isEmpty() && day < QDate::fromString(c.filter1.left(10), "yyyy-MM-dd"))
                return false;
            if (!c.filter2.isEmpty() && day > QDate::fromString(c.filter2.left(10), "yyyy-MM-dd"))
                return false;
        } else if (!v.toString().contains(c.filter1, Qt::CaseInsensitive)) {
            return false;
        }
    }
    if (m_search.isEmpty())
        return true;
    // The search matches the displayed text of shown columns only; a hidden column never makes a
    // row pass.
    for (int i : m_shown)
        if (ListCellText(row[i], m_columns[i].dataType, m_columns[i].format)
                .contains(m_search, Qt::CaseInsensitive))
            return true;
    return false;
}

void CListModel::UpdateView() {
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (int r = 0; r < int(m_rows.size()); ++r)
        if (Passes(m_rows[r]))
            m_view.push_back(r);
    SortView();
}

void CListModel::SortView() {
    std::vector<int> sorted;
    // Sorted columns are those with sortType 1 or 2, applied in rising order of their sort
    // priority.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].sortType == 1 || m_columns[i].sortType == 2)
            sorted.push_back(i);
    if (sorted.empty())
        return;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](int a, int b) { return m_columns[a].sort < m_columns[b].sort; });
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    // Numeric mode orders embedded numbers by value, so "A2" comes before "A10".
    collator.setNumericMode(true);
    std::vector<SortKey> keys;
    for (int i : sorted)
        keys.push_back(makeKey(m_columns[i], i, m_rows, collator));
    // Ties on every key keep source order, since the sort is stable and m_view was built in source
    // order.
    std::stable_sort(m_view.begin(), m_view.end(), [&keys](int a, int b) {
        for (const SortKey& key : keys)
            if (const int c = compareAt(key, a, b))
                return c < 0;
        return false;
    });
}

void CListModel::UpdateTotals() {
    m_totals.assign(m_columns.size(), 0.0);
    m_hasTotal = false;
    // The total row needs a shown summed numeric column. Once it exists, every summed numeric
    // column gets its sum, hidden ones included, so Total answers for them too.
    for (int i : m_shown)
        m_hasTotal = m_hasTotal || (m_columns[i].sum && m_columns[i].IsNumber());
    if (!m_hasTotal)
        return;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_columns[i].sum || !m_columns[i].IsNumber())
            continue;
        double sum = 0;
        // With sumOncePer, only the first row in view order for each value of that column is
        // counted. Rows grouped A, A, B worth 100, 100 and 50 sum to 150. An unknown key gives -1,
        // and every row is summed.
        const int group = m_columns[i].sumOncePer.isEmpty() ? -1 : ColumnIndex(m_columns[i].sumOncePer);
        QSet<QString> counted;
        for (int r : m_view) {
            double n = 0;
            if (group >= 0) {
                const QString key = m_rows[r][group].toString();
                if (counted.contains(key))
                    continue;
                counted.insert(key);
            }
            if (ListCellNumber(m_rows[r][i], n))
                sum += n;
        }
        m_totals[i] = sum;
    }
}

int CListModel::LabelColumn() const {
    // Returns -1 when every shown column is summed, and then no cell shows "合计".
    for (int s = 0; s < ShownCount(); ++s)
        if (!ShownColumn(s).sum)
            return s;
    return -1;
}

double CListModel::Total(const QString& key) const {
    const int i = ColumnIndex(key);
    return i >= 0 ? m_totals[i] : 0.0;
}

int CListModel::SourceRow(int row) const {
    return row >= 0 && row < RowShownCount() ? m_view[row] : -1;
}

int CListModel::rowCount(const QModelIndex& parent) const {
    // The total row, when there is one, sits last, one past the view.
    return parent.isValid() ? 0 : RowShownCount() + (m_hasTotal ? 1 : 0);
}

int CListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ShownCount();
}

QVariant CListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= ShownCount())
        return {};
    const int columnIndex = m_shown[index.column()];
    const ListColumnStruct& column = m_columns[columnIndex];
    const bool total = index.row() == RowShownCount();
    QVariant raw;
    if (total) {
        if (column.sum && column.IsNumber())
            raw = m_totals[columnIndex];
        else if (index.column() == LabelColumn())
            raw = TotalText;
    } else if (index.row() < RowShownCount()) {
        raw = m_rows[m_view[index.row()]][columnIndex];
    }
    switch (role) {
    case Qt::DisplayRole:
        // The label cell returns the text itself instead of formatting it by the column's data
        // type.
        if (total && index.column() == LabelColumn())
            return TotalText;
        return ListCellText(raw, column.dataType, column.format);
    case Qt::TextAlignmentRole:
        return int((column.IsNumber() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::FontRole:
        if (total) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case RawRole:
        return raw;
    case SourceRowRole:
        return total ? -1 : m_view[index.row()];
    case TotalRowRole:
        return total;
    default:
        return {};
    }
}

QVariant CListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < ShownCount()) {
        if (role == Qt::DisplayRole)
            return ShownColumn(section).caption;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section == RowShownCount() ? QVariant() : QVariant(section + 1);
    return {};
}

// Exported rows hold only the shown columns in display order, so row[c] matches table.columns[c].
// The total row has "合计" in the label column and nulls elsewhere.
ListTableStruct CListModel::Table(const QString& title, const QString& footer) const {
    ListTableStruct table;
    table.title = title;
    table.footer = footer;
    for (int i : m_shown)
        table.columns << m_columns[i];
    table.rows.reserve(m_view.size());
    for (int r : m_view) {
        QVariantList row;
        row.reserve(int(m_shown.size()));
        for (int i : m_shown)
            row << m_rows[r][i];
        table.rows.push_back(std::move(row));
    }
    table.hasTotal = m_hasTotal;
    if (m_hasTotal) {
        const int label = LabelColumn();
        for (int s = 0; s < ShownCount(); ++s) {
            const int i = m_shown[s];
            if (m_columns[i].sum && m_columns[i].IsNumber())
                table.total << m_totals[i];
            else
                table.total << (s == label ? QVariant(TotalText) : QVariant());
        }
    }
    return table;
}
