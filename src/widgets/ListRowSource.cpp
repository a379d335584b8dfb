/*
 * Reads a query's result set into rows of values in the order of the requested keys. Each key is
 * resolved to a field index once, before the rows are walked. A key whose index comes back
 * negative fills its slot with an invalid QVariant in every row.
 */
#include "widgets/ListRowSource.h"

#include "db/AdoRecordSet.h"

CQueryRowSource::CQueryRowSource(CAdoConnection* connection, const QString& sql, const QVariantList& params)
    : m_connection(connection), m_sql(sql), m_params(params) {}

bool CQueryRowSource::Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) {
    // Cleared first, so a failed open leaves ROWS empty as the interface promises.
    rows.clear();
    CAdoRecordSet rs(m_connection);
    if (!rs.Open(m_sql, m_params)) {
        error = rs.ErrorText();
        return false;
    }
    QList<int> fields;
    for (const QString& key : keys)
        fields << rs.FieldIndex(key);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int field : fields)
            row << (field >= 0 ? rs.Value(field) : QVariant());
        rows.push_back(std::move(row));
    }
    return true;
}
