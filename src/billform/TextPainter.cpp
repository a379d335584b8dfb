#include "TextPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
constexpr double kTolerance = 0.5; // device dots of rounding slack
}

int CTextPainter::Flags(const Style& s) {
    int f = s.hAlign == 1 ? Qt::AlignHCenter : s.hAlign == 2 ? Qt::AlignRight : Qt::AlignLeft;
    f |= s.vAlign == 0 ? Qt::AlignTop : s.vAlign == 2 ? Qt::AlignBottom : Qt::AlignVCenter;
    if (s.multiLine)
        f |= Qt::TextWordWrap;
    return f | Qt::TextDontClip;
}

QSizeF CTextPainter::Measure(QPainter* painter, const QFont& font, const QString& text, double width,
                             bool multiLine) {
    QFontMetricsF fm(font, painter->device());
    if (!multiLine)
        return {fm.horizontalAdvance(text), fm.height()};
    return fm.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text).size();
}

QFont CTextPainter::FittedFont(QPainter* painter, const QRectF& box, const QString& text,
                               const Style& style) {
    QFont font = style.font;
    if (style.scaleMode == NoScale || text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return font;
    const double base = font.pointSizeF();
    auto fits = [&](double pt) {
        QFont f = font;
        f.setPointSizeF(pt);
        const QSizeF s = Measure(painter, f, text, box.width(), style.multiLine);
        return s.width() <= box.width() + kTolerance && s.height() <= box.height() + kTolerance;
    };
    // Largest size that fits, by bisection between a tiny size and a generous upper bound.
    double lo = 0.5, hi = std::max(base, 1.0) * 8;
    if (!fits(lo))
        return font;
    for (int i = 0; i < 30 && hi - lo > 0.01; ++i) {
        const double mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    double size = lo;
    if (style.scaleMode == ShrinkOnly)
        size = std::min(size, base);
    else if (style.scaleMode == GrowOnly)
        size = std::max(size, base);
    font.setPointSizeF(size);
    return font;
}

bool CTextPainter::Draw(QPainter* painter, const QRectF& box, const QString& text, const Style& style) {
    if (text.isEmpty())
        return true;
    const QFont font = FittedFont(painter, box, text, style);
    painter->setFont(font);
    painter->setPen(style.color);
    const QSizeF size = Measure(painter, font, text, box.width(), style.multiLine);
    const bool fits = size.width() <= box.width() + kTolerance && size.height() <= box.height() + kTolerance;
    if (style.distributed && !style.multiLine && text.size() > 1 && fits) {
        // Spread the characters over the whole width: equal gaps between their advances.
        QFontMetricsF fm(font, painter->device());
        const double gap = (box.width() - size.width()) / (text.size() - 1);
        const double y = style.vAlign == 0   ? box.top() + fm.ascent()
                         : style.vAlign == 2 ? box.bottom() - fm.descent()
                                             : box.center().y() - fm.height() / 2 + fm.ascent();
        double x = box.left();
        for (QChar c : text) {
            painter->drawText(QPointF(x, y), QString(c));
            x += fm.horizontalAdvance(c) + gap;
        }
        return true;
    }
    painter->drawText(box, Flags(style), text);
    return fits;
}
