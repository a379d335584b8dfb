#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

class CAdoRecordSet;

// Rows gathered by a component of our own (an import source) that hands them to a CAdoRecordSet, so that
// the code reading them is the same as for rows of a query.
class CBrxRecordset {
public:
    void SetColumns(const QStringList& names) { m_names = names; }
    void AddRow(const QVariantList& values) { m_rows.append(values); }
    int RowCount() const { return m_rows.size(); }
    // The recordset then holds these rows, read-only; false when there are no columns.
    bool GetRecordset(CAdoRecordSet& recordset) const;

private:
    QStringList m_names;
    QList<QVariantList> m_rows;
};
