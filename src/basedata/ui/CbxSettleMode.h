/*
 * Picker bound to the settlement class, BaseClassID::SettleMode; all behaviour comes from
 * CCbxBase.
 */
#pragma once

#include "basedata/BaseTypes.h"
#include "basedata/ui/CbxBase.h"

// The drop-down picker of "结算方式".
class CCbxSettleMode : public CCbxBase {
    Q_OBJECT
public:
    explicit CCbxSettleMode(int styles = 0, QWidget* parent = nullptr, CAdoConnection* connection = nullptr)
        : CCbxBase(BaseClassID::SettleMode, styles, parent, connection) {}
};
