#pragma once

#include "billform/BillPart.h"

#include <QString>

class QWidget;

// The in-place editors of the value-bearing part types: each is made for one part, shows the raw value
// while the renderer shows the formatted one, and hands back the value in the part's stored form.
class CPartEditors {
public:
    // The editor for the part (the caller sizes it and sets its font to the zoom), or nullptr for types that
    // are not typed into (check boxes, decoration).
    static QWidget* Create(const CBillPart& part, QWidget* parent);
    // The value the editor holds, normalised as the part stores it.
    static QString Value(const QWidget* editor, const CBillPart& part);
    // Types the user fills by hand (Tab stops); bar codes and decoration are filled by the program.
    static bool IsFillable(int type);
};
