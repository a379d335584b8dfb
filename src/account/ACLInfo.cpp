#include "account/ACLInfo.h"

#include "account/ModuleInfo.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/RowReader.h"

#include <QLocale>

#include <cmath>

namespace {
// Whether a right row's AccCtrl, truncated toward zero, allows; false in FOUND when there is no such row.
// Truncated as a double: a large limit (a note amount of billions) must not overflow an int.
bool allowsOf(CAdoConnection& account, const QString& sql, const QVariantList& params, bool& allows) {
    allows = false;
    CAdoRecordSet rs(&account);
    if (!rs.Open(sql, params) || rs.IsEOF())
        return false;
    double ctrl = 0;
    rs.GetValue("AccCtrl", ctrl);
    allows = std::trunc(ctrl) != 0;
    return true;
}

double limitOf(CAdoConnection& account, int userId, int moduleId, int functionId, const QString& resource) {
    CAdoRecordSet rs(&account);
    if (!rs.Open(
            "SELECT AccCtrl FROM CN_ACL WHERE UserID=? AND ModuleID=? AND SubModuleID=? AND KernelResID=?",
            {userId, moduleId, functionId, resource}) ||
        rs.IsEOF())
        return -1;
    double value = -1;
    rs.GetValue("AccCtrl", value);
    return value;
}
} // namespace

CACLInfo::CACLInfo(CAdoConnection* account, CAdoConnection* system)
    : m_account(account ? account : &AccountConnection()), m_system(system ? system : &SystemConnection()) {}

int CACLInfo::ModuleID(const QString& moduleKey) {
    return CModuleInfo(m_system).ModuleID(moduleKey);
}

int CACLInfo::FunctionID(int moduleId, const QString& functionKey) {
    return CModuleInfo(m_system).FunctionID(moduleId, functionKey);
}

bool CACLInfo::HasRight(const QString& moduleKey, const QString& functionKey, const QString& resource) {
    if (CurrentUserID() == 0)
        return true;
    const int moduleId = ModuleID(moduleKey);
    return HasRightByID(moduleId, FunctionID(moduleId, functionKey), resource);
}

bool CACLInfo::HasRightByID(int moduleId, int functionId, const QString& resource) {
    const int user = CurrentUserID();
    if (user == 0)
        return true;
    const QString base = "SELECT AccCtrl FROM CN_ACL WHERE UserID=? AND ModuleID=? AND SubModuleID=? AND ";
    if (resource.isEmpty()) {
        bool allows = false;
        // Upgrades of older releases granted functions without resources as all-resources rows ('-1'):
        // for such a function that row stands for its own row when that is missing.
        if (!allowsOf(*m_account, base + "(KernelResID='' OR KernelResID IS NULL)",
                      {user, moduleId, functionId}, allows) &&
            CModuleInfo(m_system).FunctionResType(moduleId, functionId) == 0)
            allowsOf(*m_account, base + "KernelResID='-1'", {user, moduleId, functionId}, allows);
        return allows;
    }
    bool specific = false;
    bool all = false;
    const bool hasSpecific =
        allowsOf(*m_account, base + "KernelResID=?", {user, moduleId, functionId, resource}, specific);
    const bool hasAll = allowsOf(*m_account, base + "KernelResID='-1'", {user, moduleId, functionId}, all);
    if (hasSpecific)
        return specific && (!hasAll || all);
    return hasAll && all;
}

double CACLInfo::NoteLimit(const QString& noteId) {
    const int user = CurrentUserID();
    if (user == 0)
        return -1;
    const int moduleId = ModuleID("NOTE");
    const int functionId = FunctionID(moduleId, "NOTELIMIT");
    const double own = limitOf(*m_account, user, moduleId, functionId, noteId);
    const double all = limitOf(*m_account, user, moduleId, functionId, "-1");
    // -1 counts as larger than any amount.
    if (own < 0)
        return all < 0 ? -1 : all;
    if (all < 0)
        return own;
    return qMin(own, all);
}

bool CACLInfo::SaveRights(int userId, int moduleId, const QList<ACLStruct>& rows) {
    QList<SqlStatement> batch;
    batch << SqlStatement("DELETE FROM CN_ACL WHERE UserID=? AND ModuleID=?", {userId, moduleId});
    for (const ACLStruct& row : rows) {
        batch << SqlStatement(
            "INSERT INTO CN_ACL (UserID,ModuleID,SubModuleID,KernelResTypeID,KernelResID,AccCtrl,Type) "
            "VALUES (?,?,?,0,?,?,?)",
            {userId, moduleId, row.subModuleId, row.resource, row.accCtrl, row.type});
    }
    return m_account->ExecuteBatch(batch);
}

QList<ACLStruct> CACLInfo::LoadRights(int userId, int moduleId, int type) {
    return ReadRows(m_account,
                    "SELECT * FROM CN_ACL WHERE UserID=? AND ModuleID=? AND Type=? "
                    "ORDER BY COALESCE(KernelResID,'') ASC",
                    {userId, moduleId, type}, [](const CAdoRecordSet& rs) {
                        ACLStruct row;
                        rs.GetValue("ID", row.id);
                        rs.GetValue("UserID", row.userId);
                        rs.GetValue("ModuleID", row.moduleId);
                        rs.GetValue("SubModuleID", row.subModuleId);
                        rs.GetValue("KernelResID", row.resource);
                        rs.GetValue("AccCtrl", row.accCtrl);
                        rs.GetValue("Type", row.type);
                        return row;
                    });
}

bool CACLInfo::ParseLimit(const QString& text, double& limit, QString& error) {
    // "5,000" is refused rather than read as five thousand: a separator may mean a decimal point elsewhere.
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = plain.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || (value < 0 && value != -1)) {
        error = QString("限额“%1”不是有效的金额，请输入数字（-1表示不限额）。").arg(text);
        return false;
    }
    limit = value;
    return true;
}

bool CACLInfo::DeleteUserRights(int userId) {
    return m_account->Execute("DELETE FROM CN_ACL WHERE UserID=?", {userId});
}

QList<UserLimitStruct> CACLInfo::UsersAboveLimit(int moduleId, int functionId, const QString& noteId,
                                                 double amount, int excludedUser) {
    auto read = [](const CAdoRecordSet& rs) {
        UserLimitStruct row;
        rs.GetValue("UserID", row.userId);
        rs.GetValue("AccCtrl", row.limit);
        rs.GetValue("KernelResID", row.resource);
        return row;
    };
    // Users with a higher limit first, then those without a limit (whose limit reads as unlimited).
    QList<UserLimitStruct> out =
        ReadRows(m_account,
                 "SELECT DISTINCT UserID,AccCtrl,KernelResID FROM CN_ACL WHERE ModuleID=? AND SubModuleID=? "
                 "AND (KernelResID=? OR KernelResID='-1') AND AccCtrl>? AND AccCtrl<>-1 AND UserID<>? "
                 "ORDER BY AccCtrl ASC,KernelResID ASC",
                 {moduleId, functionId, noteId, amount, excludedUser}, read);
    out += ReadRows(m_account,
                    "SELECT DISTINCT UserID FROM CN_ACL WHERE ModuleID=? AND SubModuleID=? "
                    "AND (KernelResID=? OR KernelResID='-1') AND AccCtrl=-1 AND UserID<>?",
                    {moduleId, functionId, noteId, excludedUser}, [](const CAdoRecordSet& rs) {
                        UserLimitStruct row;
                        rs.GetValue("UserID", row.userId);
                        return row;
                    });
    return out;
}

bool HasRight(const QString& moduleKey, const QString& functionKey, const QString& resource) {
    return CACLInfo().HasRight(moduleKey, functionKey, resource);
}
