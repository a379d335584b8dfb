/*
 * Maps the base-data actions to right keys and refusal texts, and tests a right for one archive
 * class through HasRight.
 */
#include "basedata/BaseRights.h"

#include "account/ACLInfo.h"
#include "platform/Prompt.h"

// Input and Edit have their own keys; Delete and any other value fall to BASEDATAUD.
QString CBaseRights::FunctionKey(Action action) {
    switch (action) {
    case Input:
        return QStringLiteral("BASEDATAINPUT");
    case Edit:
        return QStringLiteral("BASEDATAEDIT");
    default:
        return QStringLiteral("BASEDATAUD");
    }
}

QString CBaseRights::RefusalText(Action action) {
    switch (action) {
    case Input:
        return QStringLiteral("您没有录入基础资料的权限。");
    case Edit:
        return QStringLiteral("您没有修改基础资料的权限。");
    default:
        return QStringLiteral("您没有删除基础资料的权限。");
    }
}

// The resource of a base-data right is the archive class.
bool CBaseRights::Has(Action action, int classId) {
    return HasRight(QStringLiteral("BASEDATA"), FunctionKey(action), QString::number(classId));
}

// The prompt appears only when the right is missing, with the refusal text of that same action.
bool CBaseRights::Check(Action action, int classId) {
    if (Has(action, classId))
        return true;
    Prompt().Message(RefusalText(action));
    return false;
}
