#pragma once

#include "basedata/BaseArchive.h"

// The archive "核算项目" (class 3, records in CN_Project).
class CBaseProject : public CBaseArchive {
public:
    explicit CBaseProject(CAdoConnection* connection = nullptr);
};
