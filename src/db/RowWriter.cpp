/*
 * Finds the single table a recordset's SELECT reads and writes inserts, updates and deletes to it
 * through the connection. The row is addressed by the column named ID. Each public write checks
 * Ready first. Insert and update statements are cached per mask of written columns and deletes per
 * SQL text. Each cached entry has its own QSqlQuery, reused through the connection's Exec. Errors
 * found here go to the connection through Fail.
 */
#include "db/RowWriter.h"

#include "db/AdoConnection.h"
#include "db/DbErrorMap.h"
#include "db/SqlDialect.h"

#include <QRegularExpression>
#include <QSqlRecord>

CRowWriter::CRowWriter(CAdoConnection& connection, const QString& source, const QStringList& columns)
    : m_connection(connection), m_table(TableOf(source)), m_columns(columns) {
    // The check ignores case and the loop never breaks, so the last column named ID wins, and -1
    // means there is none.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0)
            m_idColumn = i;
    }
}

QString CRowWriter::TableOf(const QString& sql) {
    static const QRegularExpression from(
        QStringLiteral("^\\s*SELECT\\s.+?\\sFROM\\s+(\"[^\"]+\"|[^\\s,;()\"]+)\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression join(QStringLiteral("\\bJOIN\\b|^,|\\bFROM\\b|\\bUNION\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    // "SELECT * FROM Orders WHERE x=1" gives Orders. "SELECT * FROM a, b" leaves ", b", which
    // starts with a comma and gives empty. JOIN, a second FROM or UNION in the rest also give
    // empty.
    const QRegularExpressionMatch m = from.match(sql);
    if (!m.hasMatch() || join.match(m.captured(2)).hasMatch())
        return QString();
    const QString table = m.captured(1);
    // Quotes are stripped only for the validity check, and the name is returned as written.
    const QString bare = table.startsWith('"') ? table.mid(1, table.size() - 2) : table;
    return CSqlDialect::IsValidIdentifier(bare) ? table : QString();
}

void CRowWriter::Fail(const QString& text) {
    m_connection.SetError(CDbErrorMap::Layer(text));
}

bool CRowWriter::Ready() {
    if (m_table.isEmpty()) {
        Fail(QStringLiteral("The query does not read a single table; its rows cannot be written."));
        return false;
    }
    // A closed connection returns false without an error being set here.
    return m_connection.IsOpen();
}

QString CRowWriter::Column(int index) const {
    return CSqlDialect::QuoteIdentifier(m_columns[index]);
}

QSqlQuery& CRowWriter::Statement(const QString& sql) {
    // One forward-only query is created per SQL text on first use and kept for the writer's life.
    std::shared_ptr<QSqlQuery>& q = m_statements[sql];
    if (!q) {
        q = std::make_shared<QSqlQuery>(m_connection.Database());
        q->setForwardOnly(true);
    }
    return *q;
}

namespace {
QByteArray maskOf(const QVector<bool>& dirty) {
    // {true,false,true} gives "101".
    QByteArray key(dirty.size(), '0');
    for (int i = 0; i < dirty.size(); ++i) {
        if (dirty[i])
            key[i] = '1';
    }
    return key;
}
} // namespace

bool CRowWriter::RowIdIsId() {
    // This is worked out once per writer. Without an ID column or without the dialect's query, the
    // answer is 0.
    if (m_rowIdIsId < 0) {
        const QString sql = m_connection.Dialect().RowIdColumnSql();
        QString table = m_table;
        table.remove('"');
        const QVariantList params = {table, m_columns.value(m_idColumn), table};
        m_rowIdIsId = !sql.isEmpty() && m_idColumn >= 0 && m_connection.HasRows(sql, params) ? 1 : 0;
    }
    return m_rowIdIsId == 1;
}

bool CRowWriter::DirtyColumns(const QVector<bool>& dirty, QStringList& names, QVector<int>& indexes) {
    for (int i = 0; i < m_columns.size(); ++i) {
        // DIRTY needs an entry for every column.
        if (!dirty[i])
            continue;
        const QString name = Column(i);
        if (name.isEmpty()) {
            Fail(QStringLiteral("Column \"%1\" cannot be written.").arg(m_columns[i]));
            return false;
        }
        names.append(name);
        indexes.append(i);
    }
    return true;
}

CRowWriter::Prepared* CRowWriter::InsertStatement(const QVector<bool>& dirty) {
    // The fast path compares the whole vector with the last one used, which skips building the
    // mask.
    if (m_lastInsert && dirty == m_lastInsertDirty)
        return m_lastInsert;
    const QByteArray key = maskOf(dirty);
    // When building fails, the slot made here stays empty, so a later call builds again.
    std::shared_ptr<Prepared>& slot = m_inserts[key];
    if (slot) {
        m_lastInsertDirty = dirty;
        m_lastInsert = slot.get();
        return m_lastInsert;
    }
    auto made = std::make_shared<Prepared>();
    Prepared& p = *made;
    QStringList names;
    if (!DirtyColumns(dirty, names, p.columns))
        return nullptr;
    const QStringList marks(names.size(), QStringLiteral("?"));
    // With nothing written the statement is "INSERT INTO t DEFAULT VALUES". Otherwise it is
    // "INSERT INTO t (a,b) VALUES (?,?)" with one mark per written column.
    p.sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(m_table, names.join(','), marks.join(','));
    // Every table has an ID; the new one is read back with the insert, unless the embedded engine's driver
    // knows it already (a RETURNING costs as much there as the insert itself).
    if (m_idColumn >= 0 && !RowIdIsId())
        p.sql += QStringLiteral(" RETURNING ") + Column(m_idColumn);
    p.query = QSqlQuery(m_connection.Database());
    p.query.setForwardOnly(true);
    slot = made;
    m_lastInsertDirty = dirty;
    m_lastInsert = slot.get();
    return m_lastInsert;
}

CRowWriter::Prepared* CRowWriter::UpdateStatement(const QVector<bool>& dirty) {
    const QByteArray key = maskOf(dirty);
    std::shared_ptr<Prepared>& slot = m_updates[key];
    if (slot)
        return slot.get();
    auto made = std::make_shared<Prepared>();
    Prepared& p = *made;
    QStringList sets;
    if (!DirtyColumns(dirty, sets, p.columns))
        return nullptr;
    for (QString& set : sets)
        set += QStringLiteral("=?");
    // This gives "UPDATE t SET a=?,b=? WHERE ID=?", with the ID bound last.
    p.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(m_table, sets.join(','), Column(m_idColumn));
    p.query = QSqlQuery(m_connection.Database());
    p.query.setForwardOnly(true);
    slot = made;
    return slot.get();
}

bool CRowWriter::Insert(QVector<QVariant>& row, const QVector<bool>& dirty) {
    if (!Ready())
        return false;
    Prepared* p = InsertStatement(dirty);
    if (!p)
        return false;
    // The member list is cleared before and after use, so no values linger between rows.
    m_params.clear();
    for (int c : std::as_const(p->columns))
        m_params.append(row[c]);
    QSqlQuery& q = p->query;
    const bool done = m_connection.Exec(q, p->sql, m_params);
    m_params.clear();
    if (!done)
        return false;
    // The new ID is taken from the driver's last insert id, or else from the first column of the
    // RETURNING row.
    if (m_idColumn >= 0 && RowIdIsId())
        row[m_idColumn] = q.lastInsertId();
    else if (m_idColumn >= 0 && q.next())
        row[m_idColumn] = q.value(0);
    // The embedded engine keeps its write lock while a RETURNING statement is unfinished.
    q.finish();
    // Resyncing happens only when the caller wrote the ID itself. If the resync fails, the insert
    // reports failure though the row is already stored.
    if (m_idColumn >= 0 && dirty[m_idColumn] && !m_connection.ResyncIdentity(m_table))
        return false;
    return true;
}

bool CRowWriter::Change(const QVariant* current, const QVector<QVariant>& row, const QVector<bool>& dirty) {
    if (!Ready())
        return false;
    if (m_idColumn < 0 || !current[m_idColumn].isValid()) {
        Fail(QStringLiteral("The row has no ID; it cannot be changed."));
        return false;
    }
    // With nothing dirty, the change succeeds with no statement run.
    if (!dirty.contains(true))
        return true;
    Prepared* p = UpdateStatement(dirty);
    if (!p)
        return false;
    QVariantList params;
    for (int c : std::as_const(p->columns))
        params.append(row[c]);
    // The WHERE takes the stored ID, so a row whose ID itself is changed is still found.
    params.append(current[m_idColumn]);
    const bool ok = m_connection.Exec(p->query, p->sql, params);
    p->query.finish();
    return ok;
}

bool CRowWriter::Remove(const QVariant* current) {
    if (!Ready())
        return false;
    if (m_idColumn < 0 || !current[m_idColumn].isValid()) {
        Fail(QStringLiteral("The row has no ID; it cannot be deleted."));
        return false;
    }
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(m_table, Column(m_idColumn));
    // The delete statement is cached per SQL text, which is fixed for a table.
    QSqlQuery& q = Statement(sql);
    const bool ok = m_connection.Exec(q, sql, {current[m_idColumn]});
    q.finish();
    return ok;
}
