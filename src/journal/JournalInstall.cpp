#include "journal/JournalInstall.h"

#include "account/YearClose.h"
#include "app/AppState.h"
#include "app/StartupHooks.h"
#include "journal/AcctInitialSetting.h"
#include "journal/JournalYearClose.h"
#include "journal/NotePrintJournal.h"
#include "journal/RegisterJournal.h"
#include "print/NotePrintSeams.h"
#include "register/RegisterSeams.h"

void InstallJournalSubsystem() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The register and the print records reach journal entries through this seam.
    static CRegisterJournal journal;
    CRegisterSeams::SetJournal(&journal);
    // The printing window books printed notes and records the first and last use through this one.
    static CNotePrintJournal printJournal;
    CNotePrintSeams::SetJournal(&printJournal);
    CYearClose::CarryForwardSteps().append(CJournalYearClose::CarryForward);
    StartupHooksStruct::Instance().needsInitialSetting = [] {
        return CurrentAccountID() > 0 && CAcctInitialSetting(JournalContext::Current()).Needed();
    };
}
