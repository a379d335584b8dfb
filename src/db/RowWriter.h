#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class CAdoConnection;

// Writes a recordset's edits back to the one table its query reads: inserts read the new ID back with
// RETURNING, changes and deletes address the row by its ID. Prepared statements are kept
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
    // A prepared statement for one set of written columns.
    struct Prepared {
        QString sql;
        QSqlQuery query;
        QVector<int> columns; // recordset columns bound in order
    };
    bool Ready();
    bool RowIdIsId();
    QString Column(int index) const;
    QSqlQuery& Statement(const QString& sql);
    // Names and recordset indexes of the written columns; false (and the error) when one cannot be written.
    bool DirtyColumns(const QVector<bool>& dirty, QStringList& names, QVector<int>& indexes);
    Prepared* InsertStatement(const QVector<bool>& dirty);
    Prepared* UpdateStatement(const QVector<bool>& dirty);
    void Fail(const QString& text);

    CAdoConnection& m_connection;
    QString m_table;
    QStringList m_columns;
    int m_idColumn = -1;
    int m_rowIdIsId = -1; // -1 not known yet; 1 when the driver's last insert id is the new ID
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
    QHash<QByteArray, std::shared_ptr<Prepared>> m_inserts;
    // Rows added one after the other write the same columns: the last statement is tried first.
    QVector<bool> m_lastInsertDirty;
    Prepared* m_lastInsert = nullptr;
    QVariantList m_params; // kept to spare an allocation a row
    QHash<QByteArray, std::shared_ptr<Prepared>> m_updates;
};
