#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Bar codes through libzint's vector output, scaled into the part's box.
class CBarcodePainter {
public:
    enum Kind { Code128 = 0, Code39 = 1, Ean13 = 2, QrCode = 3, Pdf417 = 4, DataMatrix = 5 };

    // False (and nothing drawn) when the data cannot be encoded in that kind; error says why.
    static bool Draw(QPainter* painter, const QRectF& box, const QString& data, int kind, bool showText,
                     const QFont& font, QString* error);
    static int Symbology(int kind);
};
