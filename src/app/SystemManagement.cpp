/*
 * Keeps the process-wide table of system-management commands. It also implements the backup-path
 * command, which refuses unless the configured server is this machine.
 */
#include "app/SystemManagement.h"

#include "app/ServerLocal.h"
#include "app/SysParam.h"
#include "platform/Prompt.h"

SystemCommandsStruct& SystemCommandsStruct::Instance() {
    static SystemCommandsStruct commands;
    return commands;
}

bool ChangeBackupPath() {
    // Checks the configured server of this run.
    if (!IsServerLocal()) {
        Prompt().Message("“备份路径”只能在服务器上设置");
        return false;
    }
    CSysParam param;
    const QString current = param.GetBackupPath();
    // The current path is shown and preselected. An empty answer, such as a cancel, saves nothing.
    const QString chosen = Prompt().ChooseFolder("请选择要备份的路径\n  当前选择路径为:" + current, current);
    if (chosen.isEmpty())
        return false;
    return param.SetBackupPath(chosen) == 0;
}
