#pragma once

#include "billform/BillDocument.h"
#include "billform/PrintParams.h"

#include <QImage>
#include <QPointF>
#include <QString>

class QPainter;

// A page that shows where a note lands with given parameters: a millimetre grid over the note's area with a
// labelled scale every 10 mm, the outline and name of every part, and a cross at the note's corner. Printed
// onto the bank's form, it shows how far the print is off; the measured shift then corrects the offsets.
class CPrintCalibrationPage {
public:
    // Prints the page as PrintBill would place the note; returns PrintBill's result codes.
    static int Print(const CBillDocument& doc, const PrintParamsStruct& params, QString* error = nullptr);
    // The page printed as a user would want it: asks before it prints; with no such printer offers a PDF
    // file instead; warns when the note does not fit the chosen paper. 1 printed, 0 the user stopped it,
    // otherwise PrintBill's failure code after a message saying why.
    static int PrintAsking(const CBillDocument& doc, PrintParamsStruct params);
    // Why the note does not fit the paper the parameters choose (empty when it fits).
    static QString FitProblem(const CBillDocument& doc, const PrintParamsStruct& params);
    // The same page as an image at DPI.
    static int Render(const CBillDocument& doc, const PrintParamsStruct& params, double dpi, QImage* image);
    // Offsets that move the print back by a measured shift (mm; right and down positive).
    static QPointF Corrected(const QPointF& offsets, const QPointF& measuredShift) {
        return offsets - measuredShift;
    }

private:
    static void Draw(QPainter* painter, const CBillDocument& doc, const PageLayoutStruct& layout, double dpiX,
                     double dpiY);
};
