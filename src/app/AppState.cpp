/*
 * Holds one process-wide state object, created on first use through Instance. It owns the system
 * and account-set connections plus the current account set, user, server folders and server
 * configuration. Reset reopens the connections and zeroes the rest. Shutdown releases the
 * connections, and after it the connection getters must not be used until Reset runs again. The
 * free functions at the end forward to the same object.
 */
#include "app/AppState.h"

#include "db/AdoConnection.h"

CAppState::CAppState() {
    // Calling Reset here means both connections already exist when Instance first returns.
    Reset();
}

CAppState& CAppState::Instance() {
    static CAppState state;
    return state;
}

CAdoConnection& CAppState::SystemConnection() {
    // Dereferences the owned connection, which Shutdown leaves null.
    return *m_system;
}
CAdoConnection& CAppState::AccountConnection() {
    return *m_account;
}

void CAppState::Reset() {
    // The old connections are closed before being replaced, so no open one is dropped.
    if (m_system)
        m_system->Close();
    if (m_account)
        m_account->Close();
    m_system = std::make_unique<CAdoConnection>();
    m_account = std::make_unique<CAdoConnection>();
    m_system->CreateConnection();
    m_account->CreateConnection();
    // Ids of 0 mean no account set and no user chosen.
    currentAccountID = 0;
    currentUserID = 0;
    serverPaths = ServerPathsStruct();
    serverConfig = ServerConfigStruct();
}

void CAppState::Shutdown() {
    if (m_system)
        m_system->Close();
    if (m_account)
        m_account->Close();
    m_system.reset();
    m_account.reset();
}

CAdoConnection& SystemConnection() {
    return CAppState::Instance().SystemConnection();
}
CAdoConnection& AccountConnection() {
    return CAppState::Instance().AccountConnection();
}
int CurrentAccountID() {
    return CAppState::Instance().currentAccountID;
}
int CurrentUserID() {
    return CAppState::Instance().currentUserID;
}
