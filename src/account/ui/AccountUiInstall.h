#pragma once

// Installs the account subsystem's commands of the system-management view (account sets, backup plans,
// workstations, administrator password, year-end closing). Called once from the workstation's main().
void InstallAccountUi();
