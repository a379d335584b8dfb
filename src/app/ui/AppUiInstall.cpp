/*
 * Adds one navigation entry that opens the server setup view within the system-management scope.
 */
#include "app/ui/AppUiInstall.h"

#include "app/ui/ViewServerSetup.h"
#include "widgets/UiRegistry.h"

void InstallAppUi() {
    // Each call of create makes a new view; when it is called is up to the registry.
    CUiRegistry::Instance().AddNavigation({.id = "system.management",
                                           .group = "系统管理",
                                           .caption = "系统管理",
                                           .icon = "preferences-system",
                                           .create = [] { return new CViewServerSetup; },
                                           .scope = UiScope::SystemManagement});
}
