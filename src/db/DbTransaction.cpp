/*
 * Rollback runs in the destructor; m_active is cleared before each connection call, so Commit or
 * Rollback ends the transaction at most once.
 */
#include "db/DbTransaction.h"

#include "db/AdoConnection.h"

CDbTransaction::CDbTransaction(CAdoConnection& connection) : m_connection(connection) {
    m_active = m_connection.BeginTrans() > 0;
}

CDbTransaction::~CDbTransaction() {
    Rollback();
}

bool CDbTransaction::Commit() {
    if (!m_active)
        return false;
    m_active = false;
    return m_connection.CommitTrans();
}

void CDbTransaction::Rollback() {
    if (!m_active)
        return;
    m_active = false;
    m_connection.RollbackTrans();
}
