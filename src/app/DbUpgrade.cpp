/*
 * Raises the system or account-set database to the program's version by running registered steps
 * inside one transaction. Each entry point reads the database's stored version and passes Run that
 * version, a step list and a setter for the version stamp. Both step lists are static lists that
 * callers append to. Run executes them in list order, skipping steps already covered, and commits
 * only when every step and the new stamp succeed.
 */
#include "app/DbUpgrade.h"

#include "app/PavlinDBVer.h"
#include "db/AdoConnection.h"

QList<CDbUpgrade::StepStruct>& CDbUpgrade::SystemSteps() {
    static QList<StepStruct> steps;
    return steps;
}

QList<CDbUpgrade::StepStruct>& CDbUpgrade::AccountSteps() {
    static QList<StepStruct> steps;
    return steps;
}

bool CDbUpgrade::Run(const QString& current, const QList<StepStruct>& steps, CAdoConnection& connection,
                     const std::function<int(const QString&)>& setVersion, QString& message) {
    // Versions are compared as numbers from VersionNumber, not as text.
    const int have = CPavlinDBVer::VersionNumber(current);
    const int want = CPavlinDBVer::VersionNumber(CPavlinDBVer::ProgramVersion());
    if (want <= have)
        return true;
    // The steps and the version stamp stand or fall together: a step that shifts rows must never run twice
    // on one database, as it would when a later step failed and the next login tried again.
    if (connection.BeginTrans() == 0) {
        message = "升级数据库失败：" + connection.ErrorText();
        return false;
    }
    for (const StepStruct& step : steps) {
        // With a stored version of 3 and steps to 2, 3, 4 and 5, only the steps to 4 and 5 run, in
        // list order.
        if (step.toVersion <= have)
            continue;
        // A failing step's own message is kept, and the whole transaction is rolled back.
        if (!step.run(connection, message)) {
            connection.RollbackTrans();
            return false;
        }
    }
    // The setter returns 0 on success; any other value undoes the steps as well.
    if (setVersion(CPavlinDBVer::ProgramVersion()) != 0) {
        connection.RollbackTrans();
        message = "升级数据库失败：无法写入数据库版本。";
        return false;
    }
    if (!connection.CommitTrans()) {
        message = "升级数据库失败：" + connection.ErrorText();
        return false;
    }
    return true;
}

bool CDbUpgrade::UpgradeSystem(CAdoConnection& system, QString& message) {
    // The same connection is passed twice, so the version is read and written on the database
    // being upgraded.
    CPavlinDBVer ver(&system, &system);
    return Run(
        ver.GetSystemVersion(), SystemSteps(), system,
        [&](const QString& v) { return ver.SetSystemVersion(v); }, message);
}

bool CDbUpgrade::UpgradeAccount(CAdoConnection& account, QString& message) {
    CPavlinDBVer ver(&account, &account);
    return Run(
        ver.GetAccountVersion(), AccountSteps(), account,
        [&](const QString& v) { return ver.SetAccountVersion(v); }, message);
}
