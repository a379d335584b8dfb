#pragma once

// Registers bank reconciliation with the rest of the program (its schema is picked up by name); called
// once at start-up by the programs and by the tests that need it.
void InstallReconcileSubsystem();
