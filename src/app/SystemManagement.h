#pragma once

#include <QString>
#include <functional>

// Commands of the system-management view that other subsystems provide (account sets, backup plans,
// workstations, administrator password, year-end closing). A command without a provider is not offered.
struct SystemCommandsStruct {
    std::function<void()> accountManagement;
    std::function<void()> backupPlans;
    std::function<void()> workstations;
    std::function<void()> changeAdminPassword;
    std::function<void()> yearClose;
    static SystemCommandsStruct& Instance();
};

// The backup-path command: only on the server machine; asks for a folder and saves it as "BkPath".
// True when a new path was saved.
bool ChangeBackupPath();
