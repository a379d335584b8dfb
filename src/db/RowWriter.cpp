#include "db/RowWriter.h"

#include "db/AdoConnection.h"
#include "db/DbErrorMap.h"
#include "db/SqlDialect.h"

#include <QRegularExpression>
#include <QSqlRecord>

CRowWriter::CRowWriter(CAdoConnection& connection, const QString& source, const QStringList& columns)
    : m_connection(connection), m_table(TableOf(source)), m_columns(columns) {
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
    const QRegularExpressionMatch m = from.match(sql);
    if (!m.hasMatch() || join.match(m.captured(2)).hasMatch())
        return QString();
    const QString table = m.captured(1);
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
    return m_connection.IsOpen();
}

QString CRowWriter::Column(int index) const {
    return CSqlDialect::QuoteIdentifier(m_columns[index]);
}

QSqlQuery& CRowWriter::Statement(const QString& sql) {
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        QSqlQuery q(m_connection.Database());
        q.setForwardOnly(true);
        it = m_statements.insert(sql, q);
    }
    return it.value();
}

bool CRowWriter::Insert(QVector<QVariant>& row, const QVector<bool>& dirty) {
    if (!Ready())
        return false;
    QStringList names;
    QStringList marks;
    QVariantList params;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!dirty[i])
            continue;
        const QString name = Column(i);
        if (name.isEmpty()) {
            Fail(QStringLiteral("Column \"%1\" cannot be written.").arg(m_columns[i]));
            return false;
        }
        names.append(name);
        marks.append(QStringLiteral("?"));
        params.append(row[i]);
    }
    QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(m_table, names.join(','), marks.join(','));
    // Every table has an ID; reading the stored row back gives it and the columns' defaults.
    if (m_idColumn >= 0)
        sql += QStringLiteral(" RETURNING *");
    QSqlQuery& q = Statement(sql);
    if (!m_connection.Exec(q, sql, params))
        return false;
    if (m_idColumn >= 0 && q.next()) {
        QVector<int>& map = m_returnMaps[sql];
        const QSqlRecord record = q.record();
        if (map.size() != record.count()) {
            map.resize(record.count());
            for (int f = 0; f < record.count(); ++f) {
                map[f] = -1;
                for (int c = 0; c < m_columns.size(); ++c) {
                    if (m_columns[c].compare(record.fieldName(f), Qt::CaseInsensitive) == 0)
                        map[f] = c;
                }
            }
        }
        for (int f = 0; f < map.size(); ++f) {
            if (map[f] >= 0)
                row[map[f]] = q.value(f);
        }
    }
    // The embedded engine keeps its write lock while a RETURNING statement is unfinished.
    q.finish();
    return true;
}

bool CRowWriter::Change(const QVariant* current, const QVector<QVariant>& row, const QVector<bool>& dirty) {
    if (!Ready())
        return false;
    if (m_idColumn < 0 || !current[m_idColumn].isValid()) {
        Fail(QStringLiteral("The row has no ID; it cannot be changed."));
        return false;
    }
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!dirty[i])
            continue;
        const QString name = Column(i);
        if (name.isEmpty()) {
            Fail(QStringLiteral("Column \"%1\" cannot be written.").arg(m_columns[i]));
            return false;
        }
        sets.append(name + QStringLiteral("=?"));
        params.append(row[i]);
    }
    if (sets.isEmpty())
        return true;
    params.append(current[m_idColumn]);
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(m_table, sets.join(','), Column(m_idColumn));
    QSqlQuery& q = Statement(sql);
    const bool ok = m_connection.Exec(q, sql, params);
    q.finish();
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
    QSqlQuery& q = Statement(sql);
    const bool ok = m_connection.Exec(q, sql, {current[m_idColumn]});
    q.finish();
    return ok;
}
