#pragma once

#include "basedata/BaseArchive.h"

// The organisation (class 2): the categories are departments, the records are persons (CN_Person). A
// person's name is unique within a department, not across the organisation.
class CBaseOrganize : public CBaseArchive {
public:
    explicit CBaseOrganize(CAdoConnection* connection = nullptr);

protected:
    int IsDuplicate(int levelId, const QList<BaseValueStruct>& values, int excludeId) override;
};
