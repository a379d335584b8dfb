#pragma once

// Gives the printing window its payment-password devices; called once at start-up by the programs and by the
// tests that need it.
void InstallPwdMachineSubsystem();
