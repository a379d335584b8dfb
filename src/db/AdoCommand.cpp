/*
 * Builds and runs a parameterised command on a CAdoConnection. Parameters collect in a list in
 * append order. BuildSql turns the text into the statement to run: plain text is used as is, and a
 * stored procedure on PostgreSQL becomes a SELECT over the named routine. Both Execute overloads
 * bind each parameter's value by position. One runs the statement through the connection's Exec
 * and can return the first value. The other hands the SQL and values to a recordset to open. An
 * empty built SQL means the command cannot run here, and it is recorded as an error on the
 * connection.
 */
#include "db/AdoCommand.h"

#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/DbErrorMap.h"
#include "db/SqlDialect.h"

#include <QSqlQuery>

CAdoParameter& CAdoCommand::CreateParameter(const QString& name, int type, int direction, int size,
                                            const QVariant& value) {
    // Values are bound by position, so the append order is the order of the routine's arguments. A
    // duplicate name is appended as well, and Parameter then finds the first one.
    m_params.append(CAdoParameter(name, type, direction, size, value));
    // The reference points into m_params, and a later append may move the list's storage, so do
    // not keep it across further CreateParameter calls.
    return m_params.last();
}

// Matches names case-insensitively and returns null when no parameter matches.
CAdoParameter* CAdoCommand::Parameter(const QString& name) {
    for (CAdoParameter& p : m_params) {
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

// A stored procedure is called as a set-returning function with its parameters bound in order; its name is
// checked, never taken as SQL. The embedded engine has no stored procedures.
QString CAdoCommand::BuildSql() const {
    if (m_type != adCmdStoredProc)
        return m_text;
    if (!m_connection || m_connection->Engine() != DbEngine::Postgres)
        return QString();
    const QString name = m_text.trimmed();
    if (!CSqlDialect::IsValidIdentifier(name))
        return QString();
    QStringList marks;
    // One mark per parameter. Example: three parameters and the routine get_rows give SELECT *
    // FROM get_rows(?,?,?), and no parameters give get_rows().
    for (int i = 0; i < m_params.size(); ++i)
        marks.append(QStringLiteral("?"));
    return QStringLiteral("SELECT * FROM %1(%2)").arg(name, marks.join(','));
}

bool CAdoCommand::Execute(QVariant* returnValue) {
    if (!m_connection)
        return false;
    m_connection->ClearErrors();
    const QString sql = BuildSql();
    if (sql.isEmpty()) {
        m_connection->SetError(
            CDbErrorMap::Layer(QStringLiteral("The command cannot be run on this server.")));
        return false;
    }
    if (!m_connection->IsOpen())
        return false;
    QVariantList values;
    for (const CAdoParameter& p : m_params)
        values.append(p.Value());
    QSqlQuery q(m_connection->Database());
    q.setForwardOnly(true);
    if (!m_connection->Exec(q, sql, values))
        return false;
    if (returnValue)
        *returnValue = q.isSelect() && q.next() ? q.value(0) : QVariant();
    q.finish();
    return true;
}

bool CAdoCommand::Execute(CAdoRecordSet& rows) {
    if (!m_connection)
        return false;
    const QString sql = BuildSql();
    if (sql.isEmpty()) {
        m_connection->SetError(
            CDbErrorMap::Layer(QStringLiteral("The command cannot be run on this server.")));
        return false;
    }
    QVariantList values;
    for (const CAdoParameter& p : m_params)
        values.append(p.Value());
    // The recordset is pointed at this command's connection before it opens, so the statement runs
    // there.
    rows.SetConnection(m_connection);
    return rows.Open(sql, values);
}
