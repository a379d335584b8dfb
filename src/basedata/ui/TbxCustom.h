#pragma once

#include "basedata/ui/TbxBase.h"

// The tree-and-list picker of a user-defined class.
class CTbxCustom : public CTbxBase {
    Q_OBJECT
public:
    explicit CTbxCustom(int classId, int styles = 0, QWidget* parent = nullptr,
                        CAdoConnection* connection = nullptr)
        : CTbxBase(classId, -1, styles, parent, connection) {}
};
