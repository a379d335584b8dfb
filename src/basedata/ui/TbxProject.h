/*
 * Preset picker bound to the project class, showing every kind and passing styles through.
 */
#pragma once

#include "basedata/BaseTypes.h"
#include "basedata/ui/TbxBase.h"

// The tree-and-list picker of "核算项目".
class CTbxProject : public CTbxBase {
    Q_OBJECT
public:
    explicit CTbxProject(int styles = 0, QWidget* parent = nullptr, CAdoConnection* connection = nullptr)
        : CTbxBase(BaseClassID::Project, -1, styles, parent, connection) {}
};
