#include "reconcile/ReconcileInstall.h"

void InstallReconcileSubsystem() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
}
