#pragma once

#include "widgets/ListColumn.h"

#include <QDialog>
#include <QList>

class QLineEdit;

// "过滤": a condition per column offered in the filter (all shown columns when none is): the text a text
// column contains, the range of a number or a date ("yyyy-MM-dd"); "清除" empties every condition.
class CDlgListFilter : public QDialog {
    Q_OBJECT
public:
    explicit CDlgListFilter(const ListColumns& columns, QWidget* parent = nullptr);
    ListColumns Columns() const;
    // The edits of the column KEY (the second is null for a text column).
    QPair<QLineEdit*, QLineEdit*> Edits(const QString& key) const;

private:
    void Check();
    ListColumns m_columns;
    QList<int> m_rows; // indexes into m_columns, one per row of the dialog
    QList<QPair<QLineEdit*, QLineEdit*>> m_edits;
};
