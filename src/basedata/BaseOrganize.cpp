/*
 * Binds the organisation archive to CN_Person, with PersonName as the name column, and narrows the
 * duplicate test to one department.
 */
#include "basedata/BaseOrganize.h"

#include "db/AdoConnection.h"

CBaseOrganize::CBaseOrganize(CAdoConnection* connection)
    : CBaseArchive(BaseClassID::Organize, QStringLiteral("CN_Person"), QStringLiteral("PersonName"),
                   connection) {}

// Finds the PersonName value and asks whether another active person in the same LevelID has it,
// leaving out excludeId. Values without PersonName never count as a duplicate. Answers 1 or 0.
int CBaseOrganize::IsDuplicate(int levelId, const QList<BaseValueStruct>& values, int excludeId) {
    for (const BaseValueStruct& v : values) {
        if (v.fieldName.compare(QStringLiteral("PersonName"), Qt::CaseInsensitive) == 0)
            return m_connection->HasRows("SELECT ID FROM CN_Person WHERE LevelID = ? AND PersonName = ? AND "
                                         "IsCancel = 0 AND ID <> ?",
                                         {levelId, v.value, excludeId})
                       ? 1
                       : 0;
    }
    return 0;
}
