#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Draws text into a box: alignment, several lines, distributed characters and automatic font scaling.
// Text is never clipped: when it does not fit after scaling, Draw says so and the caller reports it.
class CTextPainter {
public:
    enum ScaleMode { NoScale = 0, AutoScale = 1, ShrinkOnly = 2, GrowOnly = 3 };

    struct Style {
        QFont font;
        QColor color = Qt::black;
        int hAlign = 0; // 0 left, 1 centre, 2 right
        int vAlign = 1; // 0 top, 1 centre, 2 bottom
        bool multiLine = false;
        bool distributed = false;
        int scaleMode = NoScale;
    };

    // Returns false when the text does not fit the box.
    static bool Draw(QPainter* painter, const QRectF& box, const QString& text, const Style& style);
    // The font after scaling for the box (the point size changes, nothing else).
    static QFont FittedFont(QPainter* painter, const QRectF& box, const QString& text, const Style& style);
    static QSizeF Measure(QPainter* painter, const QFont& font, const QString& text, double width,
                          bool multiLine);
    static int Flags(const Style& style);
};
