/*
 * Wires the print subsystem into the program: InstallPrintSubsystem registers the account upgrade
 * steps, the year-close carry-forward steps, a part-rename listener for print jobs, and the
 * follow-ups that tie voiding a print record to its register and journal entries.
 * UpgradePrintRecordTables brings older print-record and union-scheme tables up to the current
 * columns and indexes. A static flag makes repeated installs do nothing.
 */
#include "print/PrintInstall.h"

#include "account/YearClose.h"
#include "app/DbUpgrade.h"
#include "app/PavlinDBVer.h"
#include "db/AdoConnection.h"
#include "db/Schema.h"
#include "note/NotePartNameListeners.h"
#include "print/BaseOrderQuery.h"
#include "print/NoteRelation.h"
#include "print/PrintJobYearEnd.h"
#include "print/PrintLinkFollowUps.h"
#include "print/PrintLogInfo.h"
#include "register/NoteManageInfo.h"
#include "register/RegisterSeams.h"

#include <QRegularExpression>

namespace {
// The four tables whose indexes the upgrade adds when the table already existed.
const QStringList& recordTables() {
    static const QStringList tables = {"CN_NotePrintInfo", "CN_NotePrintList", "CN_PrintJobInfo",
                                       "CN_PrintJobList"};
    return tables;
}

// The successor account starts with no print records or print log; list rows, info rows and log
// are deleted in one batch, and on failure ERROR takes the connection's text.
bool emptySuccessorRecords(const YearCloseContextStruct& context, QString& error) {
    CAdoConnection& db = *context.successor;
    if (db.ExecuteBatch(QStringList{"DELETE FROM CN_NotePrintList", "DELETE FROM CN_NotePrintInfo",
                                    "DELETE FROM CN_NotePrintLog"}))
        return true;
    error = db.ErrorText();
    return false;
}
// The register cancels and restores the print record of a canceled entry; the void log keeps it.
bool followRegister(int printInfoId, bool cancel) {
    // A record that cannot be read counts as success, so it never blocks the register; otherwise
    // the void or unvoid must succeed before its log entry is added, and both must succeed.
    CBaseOrderQuery store;
    PrintRecordStruct record;
    if (!store.ReadRecord(printInfoId, record))
        return true; // deleted meanwhile: nothing left to follow
    return (cancel ? store.Void(printInfoId) : store.Unvoid(printInfoId)) &&
           CPrintLogInfo().Add(PrintStoreKind::Records,
                               cancel ? PrintLogStruct::Void : PrintLogStruct::Unvoid, printInfoId,
                               record.noteId, record.noteName);
}

// What voiding a print record does to its register entry and journal entry: the register's own entry flag,
// and the journals as the register reaches them once they are installed.
void installFollowUps() {
    PrintLinkFollowUpsStruct& f = PrintLinkFollowUpsStruct::Instance();
    // The register lambda writes through the connection it is called with, so the cancel flag
    // changes on the caller's connection.
    f.setRegisterCancel = [](CAdoConnection& c, int manageId, bool cancel) {
        return CNoteManageInfo(&c).SetCancel(manageId, cancel);
    };
    // With no journal installed, every journal step reports success, so voiding still proceeds
    // without journals.
    f.journalMayChange = [](CAdoConnection&, int id) {
        IRegisterJournal* journal = CRegisterSeams::Journal();
        return !journal || journal->MayChange(id);
    };
    f.journalCancel = [](CAdoConnection&, int id) {
        IRegisterJournal* journal = CRegisterSeams::Journal();
        return !journal || journal->CancelEntry(id);
    };
    f.journalRestore = [](CAdoConnection&, int id) {
        IRegisterJournal* journal = CRegisterSeams::Journal();
        return !journal || journal->RestoreEntry(id);
    };
}
} // namespace

bool UpgradePrintRecordTables(CAdoConnection& account, QString& message) {
    const QString info = QStringLiteral("CN_NotePrintInfo");
    // TemplateHash is added only to an existing table that lacks it; a missing table is left for
    // start-up to create.
    if (account.TableExists(info) && !account.ColumnExists(info, "TemplateHash") &&
        !account.Execute("ALTER TABLE CN_NotePrintInfo ADD TemplateHash VARCHAR(64)")) {
        message = "升级数据库失败：" + account.ErrorText();
        return false;
    }
    // The union scheme's column mapping, for a scheme table made before it had one.
    const struct {
        const char* column;
        const char* sql;
    } unionColumns[] = {
        {"PartName", "ALTER TABLE CN_NoteUnionSchemeList ADD PartName VARCHAR(255)"},
        {"ColName", "ALTER TABLE CN_NoteUnionSchemeList ADD ColName VARCHAR(255)"},
        {"DataType", "ALTER TABLE CN_NoteUnionSchemeList ADD DataType INTEGER DEFAULT 0"},
        {"ColOrder", "ALTER TABLE CN_NoteUnionSchemeList ADD ColOrder INTEGER DEFAULT 0"},
    };
    const bool unionTable = account.TableExists("CN_NoteUnionSchemeList");
    // Each column is checked on its own, so a table that has some of them gets only the rest.
    for (const auto& c : unionColumns) {
        if (unionTable && !account.ColumnExists("CN_NoteUnionSchemeList", c.column) &&
            !account.Execute(c.sql)) {
            message = "升级数据库失败：" + account.ErrorText();
            return false;
        }
    }
    // Start-up adds missing tables with their indexes; a table that existed before gets them here.
    static const QRegularExpression createIndex(QStringLiteral("^\\s*CREATE\\s+INDEX\\s+"),
                                                QRegularExpression::CaseInsensitiveOption);
    // Only CREATE INDEX statements on the four record tables that already exist are taken; for
    // example "CREATE INDEX ix ON CN_PrintJobList ..." becomes "CREATE INDEX IF NOT EXISTS ix ON
    // CN_PrintJobList ...", so an index already present passes.
    for (const QString& statement : CSchema::Statements(CSchema::Account, account)) {
        const QString table = CSchema::StatementTable(statement);
        if (!recordTables().contains(table, Qt::CaseInsensitive) ||
            !createIndex.match(statement).hasMatch() || !account.TableExists(table))
            continue;
        QString sql = statement;
        sql.replace(createIndex, QStringLiteral("CREATE INDEX IF NOT EXISTS "));
        if (!account.Execute(sql)) {
            message = "升级数据库失败：" + account.ErrorText();
            return false;
        }
    }
    return true;
}

void InstallPrintSubsystem() {
    // A second install would append every step, listener and follow-up again.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Both upgrade steps are keyed to the number of the current program version.
    CDbUpgrade::AccountSteps().append(
        {CPavlinDBVer::VersionNumber(CPavlinDBVer::ProgramVersion()), UpgradePrintRecordTables});
    CDbUpgrade::AccountSteps().append(
        {CPavlinDBVer::VersionNumber(CPavlinDBVer::ProgramVersion()), CNoteRelation::Upgrade});
    // Appended in this order: the successor's records are emptied first, then the print-job
    // year-end step.
    CYearClose::CarryForwardSteps().append(emptySuccessorRecords);
    CYearClose::CarryForwardSteps().append(PrintJobYearEndStep);
    // A renamed part keeps its values in the note's print jobs; a removed part's rows stay as typed.
    CNotePartNameListeners::Add(
        {"CN_PrintJobList",
         [](CAdoConnection& c, const QString& note, const QString& from, const QString& to) {
             // The InfoID subquery limits the rename to jobs of NOTE, so another note's part of
             // the same name keeps its rows.
             return c.Execute("UPDATE CN_PrintJobList SET PartName=? WHERE PartName=? AND "
                              "InfoID IN (SELECT ID FROM CN_PrintJobInfo WHERE NoteID=?)",
                              {to, from, note});
         },
         {}});
    installFollowUps();
    // The register calls followRegister when it cancels or restores an entry, passing the linked
    // print record's ID.
    CRegisterSeams::SetCancelPrintRecord(followRegister);
}
