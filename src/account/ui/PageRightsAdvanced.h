#pragma once

#include "account/ACLInfo.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableWidget;

// "高级设置": the rows for single resources (an account, a note, a base-data kind, a note account), each
// allowed or denied.
class CPageRightsAdvanced : public QWidget {
    Q_OBJECT
public:
    explicit CPageRightsAdvanced(const QList<ACLStruct>& rows, QWidget* parent = nullptr);
    // The rows of MODULEID as the page shows them.
    QList<ACLStruct> Rows(int moduleId) const;
    QTableWidget* Table() const { return m_table; }
    void AddRow(const ACLStruct& row);

private:
    QTableWidget* m_table;
    QComboBox* m_function;
    QLineEdit* m_resource;
};
