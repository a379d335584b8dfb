#pragma once

#include "basedata/BaseTypes.h"
#include "basedata/ui/TbxBase.h"

// The tree-and-list picker of "组织结构 (persons by department)".
class CTbxOrganize : public CTbxBase {
    Q_OBJECT
public:
    explicit CTbxOrganize(int styles = 0, QWidget* parent = nullptr, CAdoConnection* connection = nullptr)
        : CTbxBase(BaseClassID::Organize, -1, styles, parent, connection) {}
};
