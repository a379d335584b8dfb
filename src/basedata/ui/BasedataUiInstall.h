#pragma once

// Registers the base-data panel with the main frame. Called once from the workstation's main().
void InstallBasedataUi();
