#pragma once

#include <QString>
#include <functional>

class CAdoConnection;

// What start-up asks of subsystems that build on it (account sets, workstation registry, account-set
// parameters, currencies). Each subsystem installs its function when it is linked in; the defaults do the
// least that start-up needs.
struct StartupHooksStruct {
    // Database name of an account set ("Pavlin_%03d_%d"); empty when the account set is unknown.
    std::function<QString(int accountId)> accountDatabaseName;
    std::function<void(int accountId, int userId)> registerWorkstation;
    std::function<void()> unregisterWorkstation;
    std::function<void()> loadAccountDescription;
    std::function<void()> loadLedgerLinkAndCurrencies;
    std::function<bool()> needsInitialSetting;
    // The windows of the initial setting, installed by the subsystem that owns them.
    std::function<void()> runInitialSetting;

    static StartupHooksStruct& Instance();
};
