#include "journal/JournalInstall.h"

#include "journal/RegisterJournal.h"
#include "register/RegisterSeams.h"

void InstallJournalSubsystem() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The register and the print records reach journal entries through this seam.
    static CRegisterJournal journal;
    CRegisterSeams::SetJournal(&journal);
}
