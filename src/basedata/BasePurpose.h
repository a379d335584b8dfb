#pragma once

#include "basedata/BaseArchive.h"

// The archive "票据用途" (class 4, records in CN_Purpose).
class CBasePurpose : public CBaseArchive {
public:
    explicit CBasePurpose(CAdoConnection* connection = nullptr);
};
