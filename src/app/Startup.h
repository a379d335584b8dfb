#pragma once

#include "app/Log.h"

#include <memory>

class CAdoConnection;
class CDbServer;
class CInstanceLock;
class IStartupUi;
class IServerSetupAsker;

enum class StartupResult {
    Ok,
    AlreadyRunning, // another instance holds the lock
    Terminated,     // cancelled in the server setup: end at once
    Cancelled,      // login cancelled
    Failed,         // a step failed and showed its message
};

// Brings the workstation from launch to the main window, step by step, writing each step's tag to the
// program log. Steps 5 to 9 (configuration, server paths, system database, connection, upgrade) also run
// alone for the command-line tool.
class CStartup {
public:
    explicit CStartup(IStartupUi* ui = nullptr);
    ~CStartup();

    StartupResult Run();

    bool AcquireInstanceLock();                                      // 1
    StartupResult ReadServerConfiguration(IServerSetupAsker& asker); // 5
    bool LoadServerPaths();                                          // 6
    bool CheckSystemDatabase();                                      // 7
    bool ConnectSystemDatabase();                                    // 8
    bool UpgradeSystemDatabase();                                    // 9
    StartupResult PrepareSystem(IServerSetupAsker& asker);           // 5..9
    // Makes the system database on SERVER from its template; true as well when another workstation made it
    // meanwhile. ERROR says why not.
    static bool CreateSystemDatabase(CDbServer& server, QString& error);

    // Removes the workstation's registry rows and closes both connections.
    void Exit();

    // What a login does to the account set's database once open (13): the schema upgrade, then the tables
    // an older database lacks. The command-line tool runs it too. MESSAGE ("升级数据库失败：…") on failure.
    static bool PrepareAccount(CAdoConnection& account, QString& message);

private:
    bool ConnectAccount(int accountId, int userId); // 12, 13
    // Adds the tables of the program's schema that an older database lacks (kind: CSchema::Kind).
    static bool CompleteSchema(int kind, CAdoConnection& connection, QString& message);
    std::unique_ptr<CInstanceLock> m_lock;
    IStartupUi* m_ui;
    CLog m_log;
    bool m_registered = false;
};
