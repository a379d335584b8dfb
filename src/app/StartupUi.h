#pragma once

#include "app/ServerSetupAsker.h"

#include <QString>

// The login's answer: cancelled, system management (account 0) or an account set and user.
struct LoginResultStruct {
    bool cancelled = false;
    int accountId = 0;
    int userId = 0;
};

// What start-up needs of the windows: the workstation implements it with dialogs, tests with a script.
class IStartupUi : public IServerSetupAsker {
public:
    virtual LoginResultStruct RunLogin() = 0;
    virtual void ShowSplash(const QString& text) = 0;
    // Creates and shows the main frame (system management when no account set is open).
    virtual bool CreateMainFrame() = 0;
    virtual int ScreenWidth() const = 0;
    virtual void ShowTips() = 0;
    virtual void RunInitialSetting() {}
};
