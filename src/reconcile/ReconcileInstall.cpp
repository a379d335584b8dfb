#include "reconcile/ReconcileInstall.h"

#include "account/YearClose.h"
#include "reconcile/BankBillYearClose.h"

void InstallReconcileSubsystem() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // After the journals' step: the statement side of the new year follows from the entries kept.
    CYearClose::CarryForwardSteps().append(CBankBillYearClose::CarryForward);
}
