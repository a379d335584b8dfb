#pragma once

// Registers the cashier journals with the rest of the program (the account-set schema is picked up by
// name); called once at start-up by the programs and by the tests that need it.
void InstallJournalSubsystem();
