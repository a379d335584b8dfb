/*
 * Adds the settings sheet to the main frame twice, as a menu command and as a navigation entry,
 * both with the same id and OpenSheet. OpenSheet builds the sheet on the stack and exec blocks
 * until it closes, so each opening starts from a freshly loaded flow.
 */
#include "pwdmachine/ui/PwdMachineUiInstall.h"

#include "pwdmachine/ui/ProSheetPwdMach62.h"
#include "widgets/UiRegistry.h"

namespace {
void OpenSheet() {
    CProSheetPwdMach62 sheet;
    sheet.exec();
}
} // namespace

void InstallPwdMachineUi() {
    CUiRegistry& ui = CUiRegistry::Instance();
    ui.AddCommand({.id = "setup.pwdmachine",
                   .menu = "系统设置",
                   .caption = "密码器设置",
                   .icon = "dialog-password",
                   .run = OpenSheet,
                   .statusTip = "选择本工作站使用的支付密码器，设置密码器参数和使用密码器的票据",
                   .order = 30});
    ui.AddNavigation({.id = "setup.pwdmachine",
                      .group = "系统设置",
                      .caption = "密码器设置",
                      .icon = "dialog-password",
                      .run = OpenSheet,
                      .order = 30});
}
