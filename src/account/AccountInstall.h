#pragma once

// Installs the account subsystem's start-up hooks (database names, workstation registry, account
// description) and its schema upgrade steps. Called once from each program's main().
void InstallAccountSubsystem();
