/*
 * Reads and extends the rights catalogue in the system database: CN_ModuleCatalog holds the
 * modules and CN_SubModuleCatalog their functions, numbered by SubModuleID within each module.
 * Functions keep their order by that number. InsertFunctionAfter therefore makes room by shifting
 * the later IDs up before inserting. ShiftUserRights repeats the same shift in one account set's
 * CN_ACL, so that users' rights rows keep pointing at the same functions. NewerFunctions lists the
 * insertions, each placed after a sibling that must already exist.
 */
#include "account/ModuleInfo.h"

#include "account/UserInfo.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/RowReader.h"

CModuleInfo::CModuleInfo(CAdoConnection* system) : m_system(system ? system : &SystemConnection()) {}

namespace {
ModuleStruct moduleOf(const CAdoRecordSet& rs) {
    ModuleStruct m;
    rs.GetValue("ID", m.id);
    rs.GetValue("ModuleKey", m.moduleKey);
    rs.GetValue("ModuleName", m.moduleName);
    return m;
}

FunctionStruct functionOf(const CAdoRecordSet& rs) {
    FunctionStruct f;
    rs.GetValue("ModuleID", f.moduleId);
    rs.GetValue("SubModuleID", f.subModuleId);
    rs.GetValue("SubModuleKey", f.subModuleKey);
    rs.GetValue("SubModuleName", f.subModuleName);
    rs.GetValue("ResType", f.resType);
    return f;
}
} // namespace

QList<ModuleStruct> CModuleInfo::ListModules() {
    return ReadRows(m_system, "SELECT * FROM CN_ModuleCatalog ORDER BY ID ASC", {}, moduleOf);
}

QList<FunctionStruct> CModuleInfo::ListFunctions(int moduleId, int resType) {
    // A negative RESTYPE drops the ResType filter, so -1 lists every function of the module.
    if (resType < 0)
        return ReadRows(m_system, "SELECT * FROM CN_SubModuleCatalog WHERE ModuleID=? ORDER BY SubModuleID",
                        {moduleId}, functionOf);
    return ReadRows(m_system, "SELECT * FROM CN_SubModuleCatalog WHERE ModuleID=? AND ResType=? ORDER BY SubModuleID",
                    {moduleId, resType}, functionOf);
}

int CModuleInfo::ModuleID(const QString& moduleKey) {
    return m_system->QueryLong("SELECT ID FROM CN_ModuleCatalog WHERE ModuleKey=?", {moduleKey});
}

int CModuleInfo::FunctionID(int moduleId, const QString& functionKey) {
    return m_system->QueryLong(
        "SELECT SubModuleID FROM CN_SubModuleCatalog WHERE ModuleID=? AND SubModuleKey=?",
        {moduleId, functionKey});
}

int CModuleInfo::FunctionResType(int moduleId, int functionId) {
    return m_system->QueryLong("SELECT ResType FROM CN_SubModuleCatalog WHERE ModuleID=? AND SubModuleID=?",
                               {moduleId, functionId});
}

bool CModuleInfo::GetModule(int id, ModuleStruct& module) {
    const QList<ModuleStruct> found = ReadRows(m_system, "SELECT * FROM CN_ModuleCatalog WHERE ID=?", {id}, moduleOf);
    if (found.isEmpty())
        return false;
    module = found.first();
    return true;
}

int CModuleInfo::InsertFunctionAfter(const QString& moduleKey, const QString& afterKey, const QString& key,
                                     const QString& name, int resType) {
    const int moduleId = ModuleID(moduleKey);
    // InsertFunctionAfter takes a lookup result of 0 as a missing key.
    if (moduleId == 0)
        return -1;
    // An existing key returns 0 before anything is written, so a repeated run changes nothing.
    if (FunctionID(moduleId, key) != 0)
        return 0;
    const int after = FunctionID(moduleId, afterKey);
    if (after == 0)
        return -1;
    // Example: after = 3 with functions 1 to 5. Functions 4 and 5 become 5 and 6, then the new
    // function takes 4. Without the shift first, two functions would share ID 4.
    const bool ok = m_system->ExecuteBatch(QList<SqlStatement>{
        SqlStatement("UPDATE CN_SubModuleCatalog SET SubModuleID=SubModuleID+1 WHERE ModuleID=? AND "
                     "SubModuleID>?",
                     {moduleId, after}),
        SqlStatement(
            "INSERT INTO CN_SubModuleCatalog(ModuleID,SubModuleID,SubModuleKey,SubModuleName,ResType) "
            "VALUES(?,?,?,?,?)",
            {moduleId, after + 1, key, name, resType}),
    });
    return ok ? after + 1 : -1;
}

// Callers pass the new function's ID here, after + 1; the >= on it matches the catalogue's > on
// the sibling's ID.
bool CModuleInfo::ShiftUserRights(CAdoConnection& account, int moduleId, int functionId, const QString& resource) {
    CAdoRecordSet rs(&account);
    if (!rs.Open("SELECT ID FROM " + CUserInfo::TableOf(account)))
        return false;
    QList<SqlStatement> batch;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int user = 0;
        rs.GetValue("ID", user);
        // Each user gets two statements in order: the shift of his rows, then the new row allowing
        // RESOURCE with AccCtrl 1.
        batch << SqlStatement("UPDATE CN_ACL SET SubModuleID=SubModuleID+1 WHERE UserID=? AND ModuleID=? AND "
                              "SubModuleID>=?",
                              {user, moduleId, functionId})
              << SqlStatement("INSERT INTO CN_ACL(UserID,ModuleID,SubModuleID,KernelResTypeID,KernelResID,"
                              "AccCtrl,Type) VALUES(?,?,?,0,?,1,1)",
                              {user, moduleId, functionId, resource});
    }
    // An account set without users has nothing to shift, which counts as success.
    return batch.isEmpty() || account.ExecuteBatch(batch);
}

QList<CModuleInfo::NewerFunctionStruct> CModuleInfo::NewerFunctions() {
    // The fourth entry goes after NOTEQUERYUNCANCEL, which the third entry adds, so the entries
    // must be applied in list order.
    return {
        {"ACCT", "ACCTBOOKEDIT", "ACCTBOOKDEL", "日记账删除"},
        {"ACCT", "ACCTCLOSEOFF", "REACCTCLOSEOFF", "反月结"},
        {"NOTE", "NOTEQUERYCANCEL", "NOTEQUERYUNCANCEL", "取消作废"},
        {"NOTE", "NOTEQUERYUNCANCEL", "NOTEPARTACL", "票据部件级权限"},
    };
}
