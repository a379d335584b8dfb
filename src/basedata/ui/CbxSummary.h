/*
 * Picker bound to the summary class, BaseClassID::Summary; all behaviour comes from CCbxBase.
 */
#pragma once

#include "basedata/BaseTypes.h"
#include "basedata/ui/CbxBase.h"

// The drop-down picker of "常用摘要".
class CCbxSummary : public CCbxBase {
    Q_OBJECT
public:
    explicit CCbxSummary(int styles = 0, QWidget* parent = nullptr, CAdoConnection* connection = nullptr)
        : CCbxBase(BaseClassID::Summary, styles, parent, connection) {}
};
