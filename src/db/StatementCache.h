#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>

// Prepared writing statements of one connection, kept so that a statement run again with other values costs
// one round trip on PostgreSQL instead of three (prepare, execute, deallocate). Only statements without a
// result are kept: a kept query's result shape could go stale when a table changes.
class CStatementCache {
public:
    static bool Cacheable(const QString& sql);
    // The kept query for SQL, made on DATABASE when new.
    QSqlQuery& Get(const QSqlDatabase& database, const QString& sql);
    void Clear() { m_queries.clear(); }

private:
    static constexpr int kCapacity = 64;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_queries;
};
