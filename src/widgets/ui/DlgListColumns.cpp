/*
 * Shows one grid row per list column: a shown check, the caption, a width spin box, sum and filter
 * checks, and a sort combo. Columns reads the grid back into a ListColumns. MoveRow reads the
 * grid, reorders the columns and refills every row, so m_columns stays in the grid's order.
 */
#include "widgets/ui/DlgListColumns.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Grid column indexes; ColCount is the number of grid columns.
enum Col { Shown, Caption, Width, Sum, Filter, Sort, ColCount };

// A disabled item gets no flags at all, so it can neither be toggled nor selected; it is used for
// the sum check of non-numeric columns.
QTableWidgetItem* check(bool on, bool enabled = true) {
    auto* item = new QTableWidgetItem;
    item->setFlags(enabled ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}
} // namespace

CDlgListColumns::CDlgListColumns(const ListColumns& columns, QWidget* parent)
    : QDialog(parent), m_columns(columns), m_grid(new QTableWidget(0, ColCount)) {
    setWindowTitle("列属性");
    // Visible columns come first, each group by order. For example, visible order 3, hidden order
    // 1 and visible order 0 become visible 0, visible 3, hidden 1.
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [](const ListColumnStruct& a, const ListColumnStruct& b) {
                         return a.visible != b.visible ? a.visible : a.order < b.order;
                     });
    m_grid->setObjectName("ColumnGrid");
    m_grid->setHorizontalHeaderLabels({"显示", "列名", "宽度", "合计", "过滤", "排序"});
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setRowCount(m_columns.size());
    for (int r = 0; r < m_columns.size(); ++r)
        FillRow(r, m_columns[r]);
    m_grid->resizeColumnsToContents();
    m_grid->horizontalHeader()->setSectionResizeMode(Caption, QHeaderView::Stretch);

    auto* up = new QPushButton("上移");
    auto* down = new QPushButton("下移");
    connect(up, &QPushButton::clicked, this,
            [this] { MoveRow(m_grid->currentRow(), m_grid->currentRow() - 1); });
    connect(down, &QPushButton::clicked, this,
            [this] { MoveRow(m_grid->currentRow(), m_grid->currentRow() + 1); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* side = new QVBoxLayout;
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(m_grid, 1);
    row->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    resize(560, 420);
}

void CDlgListColumns::FillRow(int row, const ListColumnStruct& column) {
    m_grid->setItem(row, Shown, check(column.visible));
    m_grid->setItem(row, Caption, new QTableWidgetItem(column.caption));
    auto* width = new QSpinBox;
    // The range clamps the stored width: a width below 20 shows as 20, and Columns then returns
    // 20.
    width->setRange(20, 1000);
    width->setValue(column.width);
    m_grid->setCellWidget(row, Width, width);
    m_grid->setItem(row, Sum, check(column.sum, column.IsNumber()));
    m_grid->setItem(row, Filter, check(column.filter));
    auto* sort = new QComboBox;
    sort->addItems({"不排序", "升序", "降序"});
    // Stored sort types outside 0 to 2 are clamped onto the combo's items.
    sort->setCurrentIndex(qBound(0, column.sortType, 2));
    m_grid->setCellWidget(row, Sort, sort);
}

ListColumns CDlgListColumns::Columns() const {
    ListColumns out = m_columns;
    int sortRank = 0;
    for (int r = 0; r < out.size(); ++r) {
        ListColumnStruct& c = out[r];
        // Each column's order becomes its grid position, so reordering in the grid reorders the
        // list.
        c.order = r;
        c.visible = m_grid->item(r, Shown)->checkState() == Qt::Checked;
        // A caption cleared to blanks keeps the previous caption.
        c.caption = m_grid->item(r, Caption)->text().trimmed().isEmpty()
                        ? c.caption
                        : m_grid->item(r, Caption)->text().trimmed();
        c.width = static_cast<QSpinBox*>(m_grid->cellWidget(r, Width))->value();
        // A non-numeric column never sums, whatever its check shows.
        c.sum = c.IsNumber() && m_grid->item(r, Sum)->checkState() == Qt::Checked;
        c.filter = m_grid->item(r, Filter)->checkState() == Qt::Checked;
        c.sortType = static_cast<QComboBox*>(m_grid->cellWidget(r, Sort))->currentIndex();
        // Sorted columns take priority in the order they are listed.
        c.sort = c.sortType ? ++sortRank : 0;
    }
    return out;
}

void CDlgListColumns::MoveRow(int from, int to) {
    // "上移" on the first row, "下移" on the last, or no current row (-1) does nothing.
    if (from < 0 || to < 0 || from >= m_columns.size() || to >= m_columns.size())
        return;
    // The grid is read back first so that edits made before the move survive; every row is then
    // refilled, replacing its items and cell widgets.
    ListColumns current = Columns();
    current.move(from, to);
    m_columns = current;
    for (int r = 0; r < m_columns.size(); ++r)
        FillRow(r, m_columns[r]);
    // The selection follows the moved row.
    m_grid->setCurrentCell(to, Caption);
}
