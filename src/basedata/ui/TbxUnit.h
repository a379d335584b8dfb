#pragma once

#include "basedata/BaseTypes.h"
#include "basedata/ui/TbxBase.h"

// The tree-and-list picker of "往来单位", of one unit kind (0, 1, or -1 for all).
class CTbxUnit : public CTbxBase {
    Q_OBJECT
public:
    explicit CTbxUnit(int kind = -1, int styles = 0, QWidget* parent = nullptr,
                      CAdoConnection* connection = nullptr)
        : CTbxBase(BaseClassID::Unit, kind, styles, parent, connection) {}
};
