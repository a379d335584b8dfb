#pragma once

#include "basedata/BaseArchive.h"

// The archive "常用摘要" (class 1, records in CN_Summary).
class CBaseSummary : public CBaseArchive {
public:
    explicit CBaseSummary(CAdoConnection* connection = nullptr);
};
