#pragma once

// Registers the system-management view with the main frame. Called once from the workstation's main().
void InstallAppUi();
