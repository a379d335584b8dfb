#pragma once

#include "widgets/ListColumn.h"

#include <QDialog>

class QTableWidget;

// "列属性": per column whether it shows, its caption, width, whether it is summed and offered in the
// filter, and its sort; the order by "上移" / "下移".
class CDlgListColumns : public QDialog {
    Q_OBJECT
public:
    explicit CDlgListColumns(const ListColumns& columns, QWidget* parent = nullptr);
    ListColumns Columns() const;
    QTableWidget* Grid() const { return m_grid; }
    void MoveRow(int from, int to);

private:
    void FillRow(int row, const ListColumnStruct& column);
    ListColumns m_columns; // in the order shown in the grid
    QTableWidget* m_grid;
};
