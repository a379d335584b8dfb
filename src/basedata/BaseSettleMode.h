#pragma once

#include "basedata/BaseArchive.h"

// The archive "结算方式" (class 5, records in CN_SettleMode).
class CBaseSettleMode : public CBaseArchive {
public:
    explicit CBaseSettleMode(CAdoConnection* connection = nullptr);
};
