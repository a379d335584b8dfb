#pragma once

class CAdoConnection;

// Rolls back in its destructor unless committed. On SQLite a write transaction starts IMMEDIATE.
class CDbTransaction {
public:
    explicit CDbTransaction(CAdoConnection& connection);
    ~CDbTransaction();
    CDbTransaction(const CDbTransaction&) = delete;
    CDbTransaction& operator=(const CDbTransaction&) = delete;
    bool IsActive() const { return m_active; }
    bool Commit();
    void Rollback();

private:
    CAdoConnection& m_connection;
    bool m_active = false;
};
