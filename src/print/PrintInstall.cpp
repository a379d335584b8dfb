#include "print/PrintInstall.h"

#include "account/YearClose.h"
#include "app/DbUpgrade.h"
#include "app/PavlinDBVer.h"
#include "db/AdoConnection.h"
#include "db/Schema.h"

#include <QRegularExpression>

namespace {
const QStringList& recordTables() {
    static const QStringList tables = {"CN_NotePrintInfo", "CN_NotePrintList", "CN_PrintJobInfo",
                                       "CN_PrintJobList"};
    return tables;
}

bool emptySuccessorRecords(const YearCloseContextStruct& context, QString& error) {
    CAdoConnection& db = *context.successor;
    if (db.ExecuteBatch(QStringList{"DELETE FROM CN_NotePrintList", "DELETE FROM CN_NotePrintInfo",
                                    "DELETE FROM CN_NotePrintLog"}))
        return true;
    error = db.ErrorText();
    return false;
}
} // namespace

bool UpgradePrintRecordTables(CAdoConnection& account, QString& message) {
    const QString info = QStringLiteral("CN_NotePrintInfo");
    if (account.TableExists(info) && !account.ColumnExists(info, "TemplateHash") &&
        !account.Execute("ALTER TABLE CN_NotePrintInfo ADD TemplateHash VARCHAR(64)")) {
        message = "升级数据库失败：" + account.ErrorText();
        return false;
    }
    // Start-up adds missing tables with their indexes; a table that existed before gets them here.
    static const QRegularExpression createIndex(QStringLiteral("^\\s*CREATE\\s+INDEX\\s+"),
                                                QRegularExpression::CaseInsensitiveOption);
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
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CDbUpgrade::AccountSteps().append(
        {CPavlinDBVer::VersionNumber(CPavlinDBVer::ProgramVersion()), UpgradePrintRecordTables});
    CYearClose::CarryForwardSteps().append(emptySuccessorRecords);
}
