/*
 * Hooks the note register into the database upgrade, the year-end carry-forward and the note
 * import, once per process.
 */
#include "register/RegisterInstall.h"

#include "account/YearClose.h"
#include "app/DbUpgrade.h"
#include "app/PavlinDBVer.h"
#include "db/AdoConnection.h"
#include "note/NoteImportFlow.h"
#include "platform/Prompt.h"
#include "register/NoteManageInfo.h"
#include "register/NoteRelateExtListener.h"

bool UpgradeNoteManageList(CAdoConnection& account, QString& message) {
    const QString table = QStringLiteral("CN_NoteManageList");
    // Nothing is done when the table is absent or already has Remark, so the step can run on any
    // account set more than once.
    if (!account.TableExists(table) || account.ColumnExists(table, QStringLiteral("Remark")))
        return true;
    if (account.Execute("ALTER TABLE CN_NoteManageList ADD Remark VARCHAR(100) NULL"))
        return true;
    message = "升级数据库失败：" + account.ErrorText();
    return false;
}

bool RegisterYearEndStep(const YearCloseContextStruct& context, QString& error) {
    CAdoConnection& successor = *context.successor;
    if (!successor.TableExists(QStringLiteral("CN_NoteManageList")))
        return true;
    CNoteManageInfo info(&successor);
    const bool hasVerified = successor.HasRows("SELECT ID FROM CN_NoteManageList WHERE StateID=4");
    // The question is asked only when verified entries exist. Answering No keeps them, and the
    // dead links are removed either way.
    if (hasVerified && Prompt().Question("结转时删除已核销票据", PromptButtons::YesNo) == PromptAnswer::Yes &&
        !info.DeleteVerified()) {
        error = info.ErrorText();
        return false;
    }
    if (!info.DeleteDeadLinks()) {
        error = info.ErrorText();
        return false;
    }
    return true;
}

void InstallRegisterSubsystem() {
    // Stops a second call from appending the steps and the listener twice.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The step is tagged with the version number of the running program.
    CDbUpgrade::AccountSteps().append(
        {CPavlinDBVer::VersionNumber(CPavlinDBVer::ProgramVersion()), UpgradeNoteManageList});
    CYearClose::CarryForwardSteps().append(RegisterYearEndStep);
    CNoteImportFlow::SetRegisterColumnReset(
        [](const QString& noteId) { return CNoteManageInfo().ResetNoteSettings(noteId); });
    AddNoteRelateExtListener();
}
