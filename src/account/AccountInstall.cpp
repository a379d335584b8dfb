/*
 * Wires the account subsystem into program start-up. InstallAccountSubsystem fills the shared
 * StartupHooksStruct with lambdas that give an account set's database name, register and
 * unregister this workstation, and load the current account description. It then appends two
 * upgrade steps keyed by the program's version number: one to the system-database list and one to
 * the account-database list. The system step adds each function of CModuleInfo::NewerFunctions to
 * the rights catalogue after its sibling. The account step then shifts users' rights so those
 * functions are allowed.
 */
#include "account/AccountInstall.h"

#include "account/AccountInfo.h"
#include "account/MCInfo.h"
#include "account/ModuleInfo.h"
#include "app/AppState.h"
#include "app/DbUpgrade.h"
#include "app/PavlinDBVer.h"
#include "app/StartupHooks.h"
#include "db/AdoConnection.h"
#include "platform/HostName.h"

namespace {
// The rights catalogue gains the functions of newer releases, each after its sibling.
bool addNewerFunctions(CAdoConnection& system, QString& message) {
    CModuleInfo modules(&system);
    for (const auto& f : CModuleInfo::NewerFunctions()) {
        const int moduleId = modules.ModuleID(f.moduleKey);
        const int after = modules.FunctionID(moduleId, f.afterKey);
        const int resType = modules.FunctionResType(moduleId, after);
        // The resource type is taken from the sibling the new function follows, so it is
        // catalogued like that sibling. A negative result stops the step with MESSAGE set.
        if (modules.InsertFunctionAfter(f.moduleKey, f.afterKey, f.key, f.name, resType) < 0) {
            message = QString("升级数据库失败：无法添加权限功能%1。").arg(f.key);
            return false;
        }
    }
    return true;
}

// Users of an older account set get the newer functions allowed, their later rows shifted as the catalogue.
bool shiftNewerRights(CAdoConnection& account, QString& message) {
    CModuleInfo modules;
    for (const auto& f : CModuleInfo::NewerFunctions()) {
        const int moduleId = modules.ModuleID(f.moduleKey);
        const int functionId = modules.FunctionID(moduleId, f.key);
        // A function the catalogue does not hold (ID 0) is skipped, not treated as a failure.
        if (functionId == 0)
            continue;
        // A resource type of 0 passes an empty resource; any other type passes "-1".
        const QString resource = modules.FunctionResType(moduleId, functionId) == 0 ? QString() : "-1";
        if (!CModuleInfo::ShiftUserRights(account, moduleId, functionId, resource)) {
            message = QString("升级数据库失败：无法调整用户权限%1。").arg(f.key);
            return false;
        }
    }
    return true;
}
} // namespace

void InstallAccountSubsystem() {
    // The static flag makes any later call return at once, so hooks are not reassigned and the
    // upgrade steps are appended only once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    StartupHooksStruct& hooks = StartupHooksStruct::Instance();
    hooks.accountDatabaseName = [](int id) { return CAccountInfo().DatabaseName(id); };
    hooks.registerWorkstation = [](int accountId, int userId) {
        CMCInfo().Register(PavlinHostName(), accountId, userId);
    };
    hooks.unregisterWorkstation = [] { CMCInfo().Unregister(PavlinHostName()); };
    hooks.loadAccountDescription = [] { CAccountInfo::LoadCurrent(); };
    const int version = CPavlinDBVer::VersionNumber(CPavlinDBVer::ProgramVersion());
    CDbUpgrade::SystemSteps().append({version, addNewerFunctions});
    CDbUpgrade::AccountSteps().append({version, shiftNewerRights});
}
