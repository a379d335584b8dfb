/*
 * Picker bound to the currency class, BaseClassID::CurType; all behaviour comes from CCbxBase.
 */
#pragma once

#include "basedata/BaseTypes.h"
#include "basedata/ui/CbxBase.h"

// The drop-down picker of "币种".
class CCbxCurType : public CCbxBase {
    Q_OBJECT
public:
    explicit CCbxCurType(int styles = 0, QWidget* parent = nullptr, CAdoConnection* connection = nullptr)
        : CCbxBase(BaseClassID::CurType, styles, parent, connection) {}
};
