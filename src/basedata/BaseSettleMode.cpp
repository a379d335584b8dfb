/*
 * Binds the settlement-mode archive to table CN_SettleMode, with SettleModeName as its name
 * column.
 */
#include "basedata/BaseSettleMode.h"

CBaseSettleMode::CBaseSettleMode(CAdoConnection* connection)
    : CBaseArchive(BaseClassID::SettleMode, QStringLiteral("CN_SettleMode"), QStringLiteral("SettleModeName"),
                   connection) {}
