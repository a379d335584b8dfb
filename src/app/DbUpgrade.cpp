#include "app/DbUpgrade.h"

#include "app/PavlinDBVer.h"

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
    const int have = CPavlinDBVer::VersionNumber(current);
    const int want = CPavlinDBVer::VersionNumber(CPavlinDBVer::ProgramVersion());
    if (want <= have)
        return true;
    for (const StepStruct& step : steps) {
        if (step.toVersion <= have)
            continue;
        if (!step.run(connection, message))
            return false;
    }
    if (setVersion(CPavlinDBVer::ProgramVersion()) != 0) {
        message = "升级数据库失败：无法写入数据库版本。";
        return false;
    }
    return true;
}

bool CDbUpgrade::UpgradeSystem(CAdoConnection& system, QString& message) {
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
