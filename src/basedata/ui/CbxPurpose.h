/*
 * Picker bound to the purpose class, BaseClassID::Purpose; all behaviour comes from CCbxBase.
 */
#pragma once

#include "basedata/BaseTypes.h"
#include "basedata/ui/CbxBase.h"

// The drop-down picker of "票据用途".
class CCbxPurpose : public CCbxBase {
    Q_OBJECT
public:
    explicit CCbxPurpose(int styles = 0, QWidget* parent = nullptr, CAdoConnection* connection = nullptr)
        : CCbxBase(BaseClassID::Purpose, styles, parent, connection) {}
};
