/*
 * Adds the sub-table columns to an account set's CN_NotePartProperty and registers that upgrade,
 * with the standard note presets as the seed of new account sets, once per process.
 */
#include "note/NoteInstall.h"

#include "app/DbUpgrade.h"
#include "app/PavlinDBVer.h"
#include "db/AdoConnection.h"
#include "note/NotePresets.h"

bool UpgradeNotePartProperty(CAdoConnection& account, QString& message) {
    const QString table = QStringLiteral("CN_NotePartProperty");
    // An account set without the table has nothing to upgrade, so the step succeeds without
    // touching it.
    if (!account.TableExists(table))
        return true;
    const struct {
        const char* column;
        const char* sql;
    } columns[] = {
        {"SubTableName", "ALTER TABLE CN_NotePartProperty ADD SubTableName VARCHAR(100) DEFAULT NULL"},
        {"SubTableRowNum", "ALTER TABLE CN_NotePartProperty ADD SubTableRowNum INTEGER DEFAULT 0"},
        {"SubTableColName", "ALTER TABLE CN_NotePartProperty ADD SubTableColName VARCHAR(50) DEFAULT NULL"},
    };
    for (const auto& c : columns) {
        // Each column is checked on its own, so a table holding some of the columns gets only the
        // rest, and running the step again changes nothing.
        if (account.ColumnExists(table, c.column))
            continue;
        if (!account.Execute(c.sql)) {
            message = "升级数据库失败：" + account.ErrorText();
            return false;
        }
    }
    return true;
}

void InstallNoteSubsystem() {
    // The flag makes a later call do nothing, so the step is never appended to the account steps
    // twice.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CDbUpgrade::AccountSteps().append(
        {CPavlinDBVer::VersionNumber(CPavlinDBVer::ProgramVersion()), UpgradeNotePartProperty});
    // A new account set starts with the standard notes as preset formats.
    CNotePresets::RegisterSeed();
}
