#pragma once

#include "BillDocument.h"
#include "DeviceMap.h"

#include <QList>
#include <QString>

class QPainter;

// The one renderer: screen, PDF, PNG and printer all draw through it.
class CBillRenderer {
public:
    enum Mode {
        Face,     // the whole note as the screen shows it: background, every part, borders
        PrintOnly // what goes onto the bank's form: the parts marked for printing, nothing of the form
    };

    struct Problem {
        int partId = 0;
        QString message;
        // The note must not be printed at all (an amount that does not fit its cells, an empty required
        // part); other problems may be printed once the user accepts them.
        bool blocking = false;
    };

    // Draws doc with its top-left corner at the map's origin. Returns the parts whose content did not fit
    // or could not be drawn (text too long for its part, amount too large for its cells, bad bar code data).
    static QList<Problem> Render(QPainter* painter, const CBillDocument& doc, const CDeviceMap& map,
                                 Mode mode);
};
