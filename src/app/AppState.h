#pragma once

#include "app/ServerConfig.h"

#include <QString>
#include <memory>

class CAdoConnection;

// The template, data and backup folders of the server.
struct ServerPathsStruct {
    QString templateFolder;
    QString dataFolder;
    QString backupFolder;
};

// Application-wide state, alive from start-up to exit. The current account set and user do not change
// during a run.
class CAppState {
public:
    static CAppState& Instance();
    CAdoConnection& SystemConnection();
    CAdoConnection& AccountConnection();
    int currentAccountID = 0;
    int currentUserID = 0;
    ServerPathsStruct serverPaths;
    ServerConfigStruct serverConfig;
    // Closes both connections and forgets everything (exit, and between tests).
    void Reset();
    // Releases both connections for good; called before the application object goes away, since a Qt SQL
    // connection must not outlive it.
    void Shutdown();

private:
    CAppState();
    std::unique_ptr<CAdoConnection> m_system;
    std::unique_ptr<CAdoConnection> m_account;
};

CAdoConnection& SystemConnection();
CAdoConnection& AccountConnection();
int CurrentAccountID();
int CurrentUserID();
