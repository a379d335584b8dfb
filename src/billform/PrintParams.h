#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

// What PrintBill is given: printer, feed direction, offsets in millimetres and the paper.
struct PrintParamsStruct {
    enum Orientation { Upright = 1, Sideways = 2 };
    enum PaperMode { Automatic = 0, Standard = 1, Custom = 2 };
    enum PaperAlign { Centre = 0, Left = 1, Right = 2 };
    static constexpr int kA4 = 9;
    static constexpr int kA3 = 8;

    QString printer; // a printer name, or a file name ending in ".pdf" to write a PDF
    int orientation = Upright;
    double offsetX = 0; // mm, larger moves the print right
    double offsetY = 0; // mm, larger moves the print down
    int paperMode = Automatic;
    int paperAlign = Centre;
    int paperSize = kA4;      // paper number for standard and custom paper
    double extraLengthMm = 0; // continuous paper: added to the page length the printer is sent
};

// Where the note lands: the page as fed and the note's top-left corner on it, in millimetres.
struct PageLayoutStruct {
    QSizeF pageMm;
    QPointF noteOriginMm;
};
