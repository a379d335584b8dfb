#pragma once

#include "db/AdoParameter.h"

#include <QList>
#include <QString>

class CAdoConnection;
class CAdoRecordSet;

// A parameterised command. With command type 4 (stored procedure) the text names a routine of the
// database, called with the appended parameters in order; a procedure that returns rows hands them to a
// recordset through Execute(rs).
class CAdoCommand {
public:
    explicit CAdoCommand(CAdoConnection* connection = nullptr) : m_connection(connection) {}
    void SetConnection(CAdoConnection* connection) { m_connection = connection; }
    void SetCommandText(const QString& text) { m_text = text; }
    void SetCommandType(int type) { m_type = type; }
    CAdoParameter& CreateParameter(const QString& name, int type, int direction, int size,
                                   const QVariant& value = QVariant());
    CAdoParameter* Parameter(const QString& name);
    // True when the command ran; RETURNVALUE gets the first column of the first row when there is one.
    bool Execute(QVariant* returnValue = nullptr);
    bool Execute(CAdoRecordSet& rows);

private:
    QString BuildSql() const;
    CAdoConnection* m_connection = nullptr;
    QString m_text;
    int m_type = 1;
    QList<CAdoParameter> m_params;
};
