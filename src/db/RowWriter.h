#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>

class CAdoConnection;

// Writes a recordset's edits back to the one table its query reads: inserts read the stored row back with
// RETURNING (new ID, defaults), changes and deletes address the row by its ID. Prepared statements are kept
// for the recordset's life, so that row-by-row inserts cost one round trip each.
class CRowWriter {
public:
    CRowWriter(CAdoConnection& connection, const QString& source, const QStringList& columns);
    // ROW holds the pending values; on success it is replaced by the row as stored.
    bool Insert(QVector<QVariant>& row, const QVector<bool>& dirty);
    bool Change(const QVariant* current, const QVector<QVariant>& row, const QVector<bool>& dirty);
    bool Remove(const QVariant* current);

    // The single table a SELECT reads from, as written there; empty when there is none (a join, a list).
    static QString TableOf(const QString& sql);

private:
    bool Ready();
    QString Column(int index) const;
    QSqlQuery& Statement(const QString& sql);
    void Fail(const QString& text);

    CAdoConnection& m_connection;
    QString m_table;
    QStringList m_columns;
    int m_idColumn = -1;
    QHash<QString, QSqlQuery> m_statements;
    QHash<QString, QVector<int>> m_returnMaps;
};
