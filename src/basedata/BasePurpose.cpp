/*
 * Binds the purpose archive to table CN_Purpose, with PurposeName as its name column.
 */
#include "basedata/BasePurpose.h"

CBasePurpose::CBasePurpose(CAdoConnection* connection)
    : CBaseArchive(BaseClassID::Purpose, QStringLiteral("CN_Purpose"), QStringLiteral("PurposeName"),
                   connection) {}
