#include "db/StatementCache.h"

#include <QRegularExpression>

bool CStatementCache::Cacheable(const QString& sql) {
    static const QRegularExpression writing(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression returning(QStringLiteral("\\bRETURNING\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    return writing.match(sql).hasMatch() && !returning.match(sql).hasMatch();
}

QSqlQuery& CStatementCache::Get(const QSqlDatabase& database, const QString& sql) {
    if (m_queries.size() >= kCapacity && !m_queries.contains(sql))
        m_queries.clear();
    std::shared_ptr<QSqlQuery>& q = m_queries[sql];
    if (!q) {
        q = std::make_shared<QSqlQuery>(database);
        q->setForwardOnly(true);
    }
    return *q;
}

bool CStatementCache::CacheableRead(const QString& sql) {
    // An insert that reads back its new ID is a read too: kept, it costs one round trip instead of three.
    static const QRegularExpression reading(
        QStringLiteral("^\\s*(SELECT\\b|(WITH\\b.*)?INSERT\\b.*\\bRETURNING\\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // A star that stands for columns: after SELECT, DISTINCT, RETURNING, a comma or a table alias ("t.*");
    // not COUNT(*).
    static const QRegularExpression star(QStringLiteral("(\\bSELECT|\\bDISTINCT|\\bRETURNING|,|\\.)\\s*\\*"),
                                         QRegularExpression::CaseInsensitiveOption);
    return reading.match(sql).hasMatch() && !star.match(sql).hasMatch();
}

bool CStatementCache::ChangesSchema(const QString& sql) {
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}
