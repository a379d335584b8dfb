#pragma once

// Registers the journals' windows with the main frame under "日记账": the account list, the parameters, the
// periods and the month-end close; called once at start-up by the workstation.
void InstallJournalUi();
