/*
 * Registers the base-data panel with the UI registry in two ways: as a navigation entry that
 * creates a CViewBaseData when needed, and as a menu and toolbar command that opens the same page
 * through OpenPage.
 */
#include "basedata/ui/BasedataUiInstall.h"

#include "basedata/ui/ViewBaseData.h"
#include "widgets/UiRegistry.h"

void InstallBasedataUi() {
    // One factory lambda serves both entries, so both build the same kind of view.
    const auto open = [] { return new CViewBaseData; };
    CUiRegistry& ui = CUiRegistry::Instance();
    ui.AddNavigation({.id = "basedata",
                      .group = "基础资料",
                      .caption = "基础资料",
                      .icon = "folder-database",
                      .create = open});
    ui.AddCommand({.id = "basedata",
                   .menu = "基础资料",
                   .caption = "基础资料",
                   .icon = "folder-database",
                   .run = [open] { OpenPage("basedata", "基础资料", "folder-database", open); },
                   .statusTip = "维护往来单位、部门职员、项目、币种、结算方式、摘要、用途和自定义档案",
                   .inToolBar = true});
}
