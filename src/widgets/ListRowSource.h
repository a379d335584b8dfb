#pragma once

#include "widgets/ListColumn.h"

#include <QVariantList>
#include <vector>

class CAdoConnection;

// Where a list's rows come from, free of widgets: a query, a data class's records, or rows in memory.
class IListRowSource {
public:
    virtual ~IListRowSource() = default;
    // Fills ROWS with one value per key of KEYS, in that order (NULL as an invalid QVariant). False with
    // ERROR when the rows could not be read; ROWS is then left empty.
    virtual bool Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) = 0;
};

// The rows of a query; keys are the query's column names (letter case ignored). A key the query lacks reads
// as NULL.
class CQueryRowSource : public IListRowSource {
public:
    CQueryRowSource(CAdoConnection* connection, const QString& sql, const QVariantList& params = {});
    bool Fetch(const QStringList& keys, std::vector<QVariantList>& rows, QString& error) override;

private:
    CAdoConnection* m_connection;
    QString m_sql;
    QVariantList m_params;
};
