#pragma once

#include "billform/PrintParams.h"

#include <QString>

// One set of printer parameters: the row of both parameter tables and what the dialogs edit.
struct PrinterParamStruct {
    enum PrintType { SingleSheet = 0, Continuous = 1 };

    int osVer = 1; // 0 the 9x family, 1 the NT family, -1 any
    QString printerName;
    QString driverName;
    int printOrient = PrintParamsStruct::Upright; // 1 fed upright, 2 fed sideways
    int paperMode = PrintParamsStruct::Standard;  // 0 automatic, 1 A4/A3, 2 a paper of the printer
    int paperSize = PrintParamsStruct::kA4;       // paper number
    QString paperName;
    int paperAlign = PrintParamsStruct::Centre; // 0 centred, 1 left, 2 right
    double printX = 0;                          // mm, larger moves the print right
    double printY = 0;                          // mm, larger moves the print down
    int printType = SingleSheet;
    int microAdjust = 0; // continuous paper length adjustment, 0.1 mm

    // What PrintBill takes from these parameters.
    PrintParamsStruct ToPrintParams() const {
        PrintParamsStruct p;
        p.printer = printerName;
        p.orientation = printOrient;
        p.offsetX = printX;
        p.offsetY = printY;
        p.paperMode = paperMode;
        p.paperAlign = paperAlign;
        p.paperSize = paperSize;
        p.extraLengthMm = printType == Continuous ? microAdjust * 0.1 : 0;
        return p;
    }
};

// What a lookup of printer parameters is keyed by. -1 in a paper field means "any"; an empty note or host
// does not narrow the search.
struct PrinterParamKeyStruct {
    int osVer = -1;
    QString printerName;
    QString driverName;
    int printOrient = PrintParamsStruct::Upright;
    int paperMode = -1;
    int paperSize = -1;
    int paperAlign = -1;
    int printType = PrinterParamStruct::SingleSheet;
    QString noteId;
    QString hostName;
};

// A note's last print record on a workstation, as the printer lookups start from it.
struct LastPrintStruct {
    int printType = -1; // -1: the note was never printed there
    QString printerName;
    QString driverName;
    int printOrient = PrintParamsStruct::Upright;
};
