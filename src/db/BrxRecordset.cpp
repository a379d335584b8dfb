/*
 * Copies the gathered columns and rows into a recordset as read-only rows.
 */
#include "db/BrxRecordset.h"

#include "db/AdoRecordSet.h"

bool CBrxRecordset::GetRecordset(CAdoRecordSet& recordset) const {
    if (m_names.isEmpty())
        return false;
    recordset.SetRows(m_names, m_rows);
    return true;
}
