#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>

// Prepared statements of one connection, kept so that a statement run again with other values costs one round
// trip on PostgreSQL instead of three (prepare, execute, deallocate). Writes without a result are kept, and
// reads that name their columns: a kept "SELECT *" would fail once its table gains a column, since the server
// refuses to change the result shape of a prepared statement.
class CStatementCache {
public:
    static bool Cacheable(const QString& sql);
    static bool CacheableRead(const QString& sql);
    static bool ChangesSchema(const QString& sql);
    // The kept query for SQL, made on DATABASE when new.
    QSqlQuery& Get(const QSqlDatabase& database, const QString& sql);
    void Clear() { m_queries.clear(); }

private:
    static constexpr int kCapacity = 256;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_queries;
};
