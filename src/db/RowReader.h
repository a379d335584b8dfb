#pragma once

#include "db/AdoRecordSet.h"

#include <QList>
#include <type_traits>
#include <utility>

class CAdoConnection;

// The rows of a query, each turned into a record by READ (called with the recordset standing on the row);
// empty when the query fails. The usual "open, loop until end, read, close" of the data classes.
template <typename Read>
auto ReadRows(CAdoConnection* connection, const QString& sql, const QVariantList& params, Read read)
    -> QList<std::decay_t<decltype(read(std::declval<const CAdoRecordSet&>()))>> {
    QList<std::decay_t<decltype(read(std::declval<const CAdoRecordSet&>()))>> out;
    CAdoRecordSet rs(connection);
    if (!rs.Open(sql, params))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext())
        out << read(rs);
    return out;
}
