#pragma once

#include "account/ACLInfo.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableWidget;

// "高级设置": the rows for single resources (an account, a note, a base-data kind, a note account), each
// allowed or denied; a note's amount limit carries its amount.
class CPageRightsAdvanced : public QWidget {
    Q_OBJECT
public:
    explicit CPageRightsAdvanced(const QList<ACLStruct>& rows, QWidget* parent = nullptr);
    // The rows of MODULEID as the page shows them into OUT; false with ERROR when a limit is not an amount.
    bool Rows(int moduleId, QList<ACLStruct>& out, QString& error) const;
    QTableWidget* Table() const { return m_table; }
    QComboBox* FunctionBox() const { return m_function; }
    QLineEdit* ResourceEdit() const { return m_resource; }
    QLineEdit* AmountEdit() const { return m_amount; }
    void AddRow(const ACLStruct& row);
    // The "添加" button: the chosen function for the typed resource (and amount, for a limit).
    void AddTyped();

private:
    QTableWidget* m_table;
    QComboBox* m_function;
    QLineEdit* m_resource;
    QLineEdit* m_amount;
};
