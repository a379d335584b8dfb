#pragma once

#include "print/PrintQueryTypes.h"
#include "print/PrintRecordStruct.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QListWidget;
class QTableWidget;

// "过滤": the time scope, the operators and workstations, whether voided records are shown, conditions on
// parts and the sort. What it chooses is the filter the query runs with; the view keeps it per user.
class CDlgNoteQueryFilter : public QDialog {
    Q_OBJECT
public:
    CDlgNoteQueryFilter(const QList<PrintQueryPartStruct>& parts, const QList<PrintListItemStruct>& users,
                        const QStringList& hosts, const PrintQueryFilterStruct& filter,
                        QWidget* parent = nullptr);
    PrintQueryFilterStruct Filter() const { return m_filter; }

    QComboBox* ScopeBox() const { return m_scope; }
    QDateEdit* FromEdit() const { return m_from; }
    QDateEdit* ToEdit() const { return m_to; }
    QTableWidget* Conditions() const { return m_conditions; }
    QCheckBox* VoidedBox() const { return m_voided; }
    // Adds a condition row (the part by its label, "sub-table/column" for a sub-table column).
    void AddCondition(const QString& part, PrintConditionOp op, const QString& value1,
                      const QString& value2 = {});
    void accept() override;

private:
    void FillOps(int row);
    QString Label(const PrintQueryPartStruct& p) const;
    const PrintQueryPartStruct* PartOf(const QString& label) const;

    QList<PrintQueryPartStruct> m_parts;
    PrintQueryFilterStruct m_filter;
    QComboBox* m_scope;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QListWidget* m_users;
    QListWidget* m_hosts;
    QCheckBox* m_voided;
    QTableWidget* m_conditions;
    QComboBox* m_sort;
    QCheckBox* m_descending;
};
