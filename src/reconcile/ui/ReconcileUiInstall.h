#pragma once

// Registers the reconciliation windows with the main frame; called once by the workstation at start-up.
void InstallReconcileUi();
