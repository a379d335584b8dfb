/*
 * Draws a string into a rectangle and, depending on the style's scale mode, changes only the
 * font's point size until the text fits. FittedFont chooses the size through Measure, which gives
 * a single line's advance and height or wrapped text's bounding box at the box width. Draw sets
 * that font and the pen, then hands wrapped text to QPainter with the flags from Flags. A single
 * line is placed by Draw itself from the font metrics. Every fit check allows kTolerance device
 * units of slack, and Draw's result reports whether the final text fits.
 */
#include "TextPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
constexpr double kTolerance = 0.5; // device dots of rounding slack
}

int CTextPainter::Flags(const Style& s) {
    // Any hAlign other than 1 or 2 falls back to left, and any vAlign other than 0 or 2 falls back
    // to vertical centre.
    int f = s.hAlign == 1 ? Qt::AlignHCenter : s.hAlign == 2 ? Qt::AlignRight : Qt::AlignLeft;
    f |= s.vAlign == 0 ? Qt::AlignTop : s.vAlign == 2 ? Qt::AlignBottom : Qt::AlignVCenter;
    if (s.multiLine)
        f |= Qt::TextWordWrap;
    // TextDontClip lets overflowing text draw past the box.
    return f | Qt::TextDontClip;
}

QSizeF CTextPainter::Measure(QPainter* painter, const QFont& font, const QString& text, double width,
                             bool multiLine) {
    // Metrics come from the painter's device, so sizes are in its dots. Wrapped text is measured
    // in a box of the given width and practically unlimited height.
    QFontMetricsF fm(font, painter->device());
    if (!multiLine)
        return {fm.horizontalAdvance(text), fm.height()};
    return fm.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text).size();
}

QFont CTextPainter::FittedFont(QPainter* painter, const QRectF& box, const QString& text,
                               const Style& style) {
    QFont font = style.font;
    // NoScale, empty text or a degenerate box return the style's font unchanged.
    if (style.scaleMode == NoScale || text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return font;
    const double base = font.pointSizeF();
    auto fits = [&](double pt) {
        QFont f = font;
        f.setPointSizeF(pt);
        const QSizeF s = Measure(painter, f, text, box.width(), style.multiLine);
        return s.width() <= box.width() + kTolerance && s.height() <= box.height() + kTolerance;
    };
    const bool fitsAsIs = fits(base);
    // ShrinkOnly leaves text that already fits alone, and GrowOnly leaves text that already
    // overflows alone.
    if ((style.scaleMode == ShrinkOnly && fitsAsIs) || (style.scaleMode == GrowOnly && !fitsAsIs))
        return font;
    double size = 0;
    if (!style.multiLine) {
        // One line grows with the point size: start from the proportional size, then step down to be sure.
        const QSizeF s = Measure(painter, font, text, box.width(), false);
        // Example: text measuring 200 by 20 in a 100 by 30 box scales by min(0.5, 1.5), so a 12 pt
        // font starts at 6 pt. Each retry is 2% smaller, at most 20 times.
        size = base *
               std::min(box.width() / std::max(s.width(), 1e-6), box.height() / std::max(s.height(), 1e-6));
        for (int i = 0; i < 20 && size > 0.5 && !fits(size); ++i)
            size *= 0.98;
    } else {
        // Wrapped text does not scale smoothly: bisect between a tiny size and a generous upper bound.
        double lo = 0.5, hi = std::max(base, 1.0) * 8;
        // If even 0.5 pt does not fit, the font stays as given. The bisection keeps lo as the
        // largest size known to fit, with an upper bound of eight times the base size and at least
        // 8 pt.
        if (!fits(lo))
            return font;
        for (int i = 0; i < 30 && hi - lo > 0.01; ++i) {
            const double mid = (lo + hi) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        size = lo;
    }
    // A single-line search that ends below 0.5 pt gives up and keeps the original size.
    if (size < 0.5)
        return font;
    // The clamp keeps the mode's direction: ShrinkOnly never exceeds the base size and GrowOnly
    // never goes below it.
    if (style.scaleMode == ShrinkOnly)
        size = std::min(size, base);
    else if (style.scaleMode == GrowOnly)
        size = std::max(size, base);
    font.setPointSizeF(size);
    return font;
}

bool CTextPainter::Draw(QPainter* painter, const QRectF& box, const QString& text, const Style& style) {
    // Empty text draws nothing and counts as fitting.
    if (text.isEmpty())
        return true;
    const QFont font = FittedFont(painter, box, text, style);
    painter->setFont(font);
    painter->setPen(style.color);
    if (style.multiLine) {
        // QPainter draws wrapped text, and the fit is judged separately by measuring at the box
        // width.
        const QSizeF size = Measure(painter, font, text, box.width(), true);
        painter->drawText(box, Flags(style), text);
        return size.width() <= box.width() + kTolerance && size.height() <= box.height() + kTolerance;
    }
    // One line is placed by hand from its metrics: the same spot drawText(rect) would choose, without its
    // layout pass.
    const QFontMetricsF fm(font, painter->device());
    const double width = fm.horizontalAdvance(text);
    const bool fits = width <= box.width() + kTolerance && fm.height() <= box.height() + kTolerance;
    // The top baseline sits one ascent below the box top and the bottom baseline one descent above
    // the box bottom. The centre baseline puts the line's full height centred in the box.
    const double baseline = style.vAlign == 0   ? box.top() + fm.ascent()
                            : style.vAlign == 2 ? box.bottom() - fm.descent()
                                                : box.center().y() - fm.height() / 2 + fm.ascent();
    // Distribution needs at least two characters and a line that fits; otherwise the line falls
    // through to ordinary alignment. Example: four characters totalling 60 across a 90-wide box
    // get gaps of (90-60)/3 = 10.
    if (style.distributed && text.size() > 1 && fits) {
        // Spread the characters over the whole width: equal gaps between their advances.
        const double gap = (box.width() - width) / (text.size() - 1);
        double x = box.left();
        for (QChar c : text) {
            painter->drawText(QPointF(x, baseline), QString(c));
            x += fm.horizontalAdvance(c) + gap;
        }
        return true;
    }
    // hAlign 1 centres and 2 aligns right, and any other value aligns left, matching Flags.
    const double x = style.hAlign == 1   ? box.center().x() - width / 2
                     : style.hAlign == 2 ? box.right() - width
                                         : box.left();
    painter->drawText(QPointF(x, baseline), text);
    // Overflowing single-line text is still drawn, and the false result is left for the caller.
    return fits;
}
