#pragma once

// Registers the note register's navigation entry ("票据管理"), its page and the list of a register account,
// and its menu commands with the main frame; called once at start-up by the workstation.
void InstallRegisterUi();
