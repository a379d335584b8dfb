/*
 * Renders each bill part onto a QPainter, either for the screen or for paper. Draw saves the
 * painter, dispatches on part type to one routine and restores it, so the pen, brush, font or clip
 * one part sets never reaches the next. Sizes in tenths of a millimetre pass through the
 * CDeviceMap, and fonts scale by its zoom. Printing leaves out backgrounds, captions and labels
 * that the preprinted form already carries, and drops frames unless the part asks to print them.
 * Text routines return a problem message, and amount overflows also set the flag read through
 * Blocking after Draw.
 */
#include "PartPainter.h"

#include "AmountCells.h"
#include "BarcodePainter.h"
#include "DateText.h"
#include "PartValue.h"
#include "TextPainter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace {

constexpr int kTextInset = 5;        // 0.5 mm between a frame and its text
constexpr int kHairline = 1;         // 0.1 mm frames and grids
constexpr double kLabelShare = 0.35; // height share of the caption row over cells

// Indexed by a part's lineStyle, which LinePen clamps to 0..4, so out-of-range styles fall back to
// the nearest end.
const Qt::PenStyle kPenStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                   Qt::DashDotDotLine};

// Check marks and crosses standing in for the symbol fonts of the original forms.
const char16_t* kCheckSymbols[] = {u"\u2714", u"\u2718", u"\u2713", u"\u2715"};

} // namespace

QString CPartPainter::CheckSymbol(int style) {
    // Any int maps to one of the four marks, because out-of-range styles are clamped to the ends.
    return QString::fromUtf16(kCheckSymbols[std::clamp(style, 0, 3)]);
}

QRectF CPartPainter::Box(const CBillPart& part) const {
    return m_map.Rect(part.Rect());
}

QFont CPartPainter::ZoomedFont(const CBillPart& part) const {
    QFont f = part.Font();
    f.setPointSizeF(f.pointSizeF() * m_map.Zoom());
    return f;
}

QPen CPartPainter::LinePen(const QColor& color, int widthTenths, int style) const {
    QPen pen(color);
    // The width never drops below half a device unit, so hairlines stay visible at small zoom.
    pen.setWidthF(std::max(m_map.DX(widthTenths), 0.5));
    pen.setStyle(kPenStyles[std::clamp(style, 0, 4)]);
    // Flat caps end lines exactly at their points, so frame corners and lines meet without
    // overshoot.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void CPartPainter::FillBackground(const CBillPart& part) {
    // Backgrounds belong to the face: on paper the bank's form is the background.
    if (!m_printing && part.HasProperty("transparent") && !part.Bool("transparent"))
        m_p->fillRect(Box(part), part.Color("backColor"));
}

void CPartPainter::DrawFrame(const CBillPart& part) {
    // On paper a frame goes only where the part's "打印边框" asks for it; parts without one print none.
    const bool show = m_printing ? part.Bool("printBorder") : part.Bool("border");
    if (!show)
        return;
    m_p->setPen(
        LinePen(part.Color("borderColor"), kHairline, part.Type() == PartLabel ? part.Int("lineStyle") : 0));
    m_p->setBrush(Qt::NoBrush);
    m_p->drawRect(Box(part));
}

QString CPartPainter::Draw(const CBillPart& part) {
    m_p->save();
    // The flag is reset on each call, so Blocking reports only the part drawn last.
    m_blocking = false;
    QString problem;
    switch (part.Type()) {
    case PartLabel:
        // Labels draw their stored text with no scaling, while edits show CPartValue::DisplayText.
        problem = DrawText(part, part.PartText(), part.Bool("multiLine"), false, CTextPainter::NoScale);
        break;
    case PartEdit:
        problem = DrawText(part, CPartValue::DisplayText(part), part.Bool("multiLine"),
                           part.Bool("distributed"), part.Int("fontScale"));
        break;
    case PartDropDown:
        problem = DrawText(part, part.PartText(), part.Bool("wordWrap"), part.Bool("distributed"),
                           part.Int("fontScale"));
        break;
    case PartPassword:
        problem = DrawText(part, CPartValue::DisplayText(part), false, false, CTextPainter::NoScale);
        break;
    case PartDate:
        problem = DrawDate(part);
        break;
    case PartAmountDetail:
        problem = DrawAmountDetail(part);
        break;
    case PartSpacedBox:
        problem = DrawSpacedBox(part);
        break;
    case PartBarcode:
        problem = DrawBarcode(part);
        break;
    case PartPicture:
        DrawPicture(part);
        break;
    case PartRectangle:
    case PartLine:
    case PartPolygon:
        DrawShape(part);
        break;
    case PartCheckBox:
        DrawCheckBox(part);
        break;
    // Unknown part types draw nothing and report no problem.
    default:
        break;
    }
    m_p->restore();
    return problem;
}

QString CPartPainter::DrawText(const CBillPart& part, const QString& text, bool multiLine, bool distributed,
                               int scaleMode) {
    FillBackground(part);
    DrawFrame(part);
    CTextPainter::Style style;
    style.font = ZoomedFont(part);
    style.color = part.Color("textColor");
    style.hAlign = part.Int("hAlign");
    style.vAlign = part.Int("vAlign");
    style.multiLine = multiLine;
    style.distributed = distributed;
    style.scaleMode = scaleMode;
    QRectF box = Box(part);
    // The inset applies whenever either frame flag is set, on screen or on paper, so text lands in
    // the same place in both.
    if (part.Bool("border") || part.Bool("printBorder"))
        box.adjust(m_map.DX(kTextInset), 0, -m_map.DX(kTextInset), 0);
    // A false result means the text did not fit the box.
    if (!CTextPainter::Draw(m_p, box, text, style))
        return QStringLiteral("文字超出部件范围");
    return {};
}

QString CPartPainter::DrawDate(const CBillPart& part) {
    FillBackground(part);
    DrawFrame(part);
    const QString value = part.PartText();
    const QDate date = CDateText::Parse(value);
    const int format = part.Int("dateFormat");
    const int labelFormat = part.Int("labelFormat");
    // Runs alternate value and label; labels keep their room even when hidden, so the digits stay put.
    QStringList runs;
    // A value that does not parse as a date is drawn as typed, as a single value run.
    if (!date.isValid()) {
        runs << value;
    } else if (CDateText::HasInlineLabels(format)) {
        runs << CDateText::Text(date, format, labelFormat);
    } else {
        const QStringList c = CDateText::Components(date, format);
        const QString sep = labelFormat == CDateText::Slash ? "/" : "-";
        // This gives five runs: year, separator, month, separator, day. With Labels a sixth run
        // "日" is added at index 5, which is odd and so is treated as a label like the others.
        runs << c[0] << (labelFormat == CDateText::Labels ? "年" : sep) << c[1]
             << (labelFormat == CDateText::Labels ? "月" : sep) << c[2];
        if (labelFormat == CDateText::Labels)
            runs << "日";
    }
    const bool showLabels = m_printing ? part.Bool("printLabel") : part.Bool("showLabel");
    const QFont font = ZoomedFont(part);
    const QFontMetricsF fm(font, m_p->device());
    double width = 0;
    // The width sums every run, hidden labels included, so centring does not move when labels are
    // turned off.
    for (const QString& r : runs)
        width += fm.horizontalAdvance(r);
    const QRectF box = Box(part);
    double x = box.left() + (box.width() - width) / 2;
    // The baseline puts the font's line height in the vertical centre of the box.
    const double baseline = box.center().y() - fm.height() / 2 + fm.ascent();
    m_p->setFont(font);
    for (int i = 0; i < runs.size(); ++i) {
        const bool label = i % 2 == 1;
        const double w = fm.horizontalAdvance(runs[i]);
        if (label && showLabels && !m_printing && !part.Bool("transparent"))
            m_p->fillRect(QRectF(x, box.top(), w, box.height()), part.Color("labelBackColor"));
        if (!label || showLabels) {
            m_p->setPen(part.Color(label ? "labelTextColor" : "textColor"));
            m_p->drawText(QPointF(x, baseline), runs[i]);
        }
        x += w;
    }
    // An empty value never reports an overflow.
    if (value.isEmpty())
        return {};
    // The half-unit tolerance keeps rounding in font metrics from reporting a fit as an overflow.
    if (width > box.width() + 0.5 || fm.height() > box.height() + 0.5)
        return QStringLiteral("日期超出部件范围");
    return {};
}

QString CPartPainter::DrawAmountDetail(const CBillPart& part) {
    FillBackground(part);
    const int high = part.Int("highDigit");
    const int low = part.Int("lowDigit");
    const QString currency = part.Bool("showCurrency") ? part.Text("currencySymbol") : QString();
    // Capitals are used unless "lower" is set and "upper" is not.
    const bool upper = part.Bool("upper") || !part.Bool("lower");
    const CAmountCells::Result cells =
        CAmountCells::AmountDetail(part.PartText(), high, low, currency, upper, part.Text("sealChar"));
    const QRectF box = Box(part);
    const int n = cells.cells.size();
    // No cells means the high and low digits give an empty range; nothing is drawn past the
    // background.
    if (n == 0)
        return QStringLiteral("金额明细的位数范围无效");
    const double cw = box.width() / n;
    // The unit captions keep their row on paper too, so the digits land where the screen shows them, but
    // the bank's form has its own printed captions: only the screen draws them.
    const bool captions = part.Bool("amountText");
    const double captionH = captions ? box.height() * kLabelShare : 0;
    // On screen the grid follows showAmountBar alone, while on paper it also needs printBorder.
    const bool grid = part.Bool("showAmountBar") && (!m_printing || part.Bool("printBorder"));
    CTextPainter::Style style;
    style.font = ZoomedFont(part);
    style.color = part.Color("textColor");
    style.hAlign = 1;
    style.scaleMode = CTextPainter::ShrinkOnly;
    for (int i = 0; i < n; ++i) {
        const QRectF cell(box.left() + i * cw, box.top() + captionH, cw, box.height() - captionH);
        if (captions && !m_printing)
            CTextPainter::Draw(m_p, QRectF(cell.left(), box.top(), cw, captionH),
                               CAmountCells::UnitCaption(high - i), style);
        CTextPainter::Draw(m_p, cell, cells.cells[i], style);
    }
    if (grid) {
        m_p->setPen(LinePen(part.Color("borderColor"), kHairline, 0));
        m_p->setBrush(Qt::NoBrush);
        m_p->drawRect(box);
        for (int i = 1; i < n; ++i)
            m_p->drawLine(QPointF(box.left() + i * cw, box.top()),
                          QPointF(box.left() + i * cw, box.bottom()));
        if (captions)
            m_p->drawLine(QPointF(box.left(), box.top() + captionH),
                          QPointF(box.right(), box.top() + captionH));
    }
    // The red, triple-width frame appears only on screen, but the overflow blocks printing either
    // way.
    if (cells.overflow) {
        if (!m_printing) {
            m_p->setPen(LinePen(Qt::red, kHairline * 3, 0));
            m_p->drawRect(box);
        }
        m_blocking = true;
        // invalid separates a value that is not an amount from one with too many digits.
        return cells.invalid ? QStringLiteral("金额无效") : QStringLiteral("金额超出金额明细的位数");
    }
    return {};
}

QString CPartPainter::DrawSpacedBox(const CBillPart& part) {
    const bool amount = part.Int("boxType") == 0;
    const int n = part.Int("cellCount");
    const CAmountCells::Result cells =
        CAmountCells::SpacedBox(part.PartText(), amount, n, part.Text("sealChar"), part.Bool("fullSeal"));
    const QStringList labels = CAmountCells::SpacedBoxLabels(amount, n, part.Text("customLabels"));
    const QRectF box = Box(part);
    // A positive editWidth fixes each cell's width in tenths of a millimetre, so the cells may not
    // fill the box; otherwise the box is split evenly.
    const double cw = part.Int("editWidth") > 0 ? m_map.DX(part.Int("editWidth")) : box.width() / n;
    const bool hasLabels = !labels.join(QString()).isEmpty();
    // The label row keeps its height on paper too, so the cells sit where the screen shows them.
    const double labelH = hasLabels ? box.height() * kLabelShare : 0;
    const bool frames = !m_printing || part.Bool("printBorder");
    const bool opaque = !m_printing && !part.Bool("transparent");
    CTextPainter::Style style;
    style.font = ZoomedFont(part);
    style.hAlign = 1;
    style.scaleMode = part.Int("fontScale");
    bool fits = true;
    m_p->setBrush(Qt::NoBrush);
    for (int i = 0; i < n; ++i) {
        const QRectF labelCell(box.left() + i * cw, box.top(), cw, labelH);
        const QRectF cell(box.left() + i * cw, box.top() + labelH, cw, box.height() - labelH);
        if (opaque) {
            m_p->fillRect(labelCell, part.Color("labelBackColor"));
            m_p->fillRect(cell, part.Color("backColor"));
        }
        if (hasLabels && !m_printing) {
            style.color = part.Color("labelTextColor");
            CTextPainter::Draw(m_p, labelCell, labels[i], style);
        }
        // Cells beyond the computed list are empty, since value() returns an empty string past the
        // end.
        const QString c = cells.cells.value(i);
        // Only a cell holding exactly the seal character switches font, and only when a seal font
        // is set.
        const bool seal = !c.isEmpty() && c == part.Text("sealChar") && !part.Text("sealFont").isEmpty();
        CTextPainter::Style cellStyle = style;
        cellStyle.color = part.Color("textColor");
        if (seal)
            cellStyle.font.setFamily(part.Text("sealFont"));
        // Draw comes first in the expression so every cell is drawn even after one has failed to
        // fit.
        fits = CTextPainter::Draw(m_p, cell, c, cellStyle) && fits;
        if (frames) {
            m_p->setPen(LinePen(part.Color("borderColor"), kHairline, 0));
            m_p->drawRect(cell);
        }
    }
    if (cells.overflow) {
        // Only amount boxes block printing; a plain text box that overflows only reports it.
        m_blocking = amount;
        return cells.invalid ? QStringLiteral("金额无效") : QStringLiteral("内容超出间隔框的单元个数");
    }
    return fits ? QString() : QStringLiteral("文字超出间隔框单元");
}

QString CPartPainter::DrawBarcode(const CBillPart& part) {
    QString error;
    QFont font = ZoomedFont(part);
    if (!CBarcodePainter::Draw(m_p, Box(part), part.PartText(), part.Int("barcodeType"),
                               part.Bool("showText"), font, &error))
        return QStringLiteral("条形码无法生成：") + error;
    return {};
}

void CPartPainter::DrawPicture(const CBillPart& part) {
    QImage image;
    // A missing or undecodable image draws nothing and reports no problem.
    if (!image.loadFromData(part.Value("image").toByteArray()))
        return;
    const QRectF box = Box(part);
    // The picture's own physical size (96 dpi when it does not say).
    const double ppmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 3780.0;
    const double ppmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 3780.0;
    // Pixels divided by pixels-per-metre give metres, and times 10000 gives tenths of a
    // millimetre. For example, 378 px at 3780 px/m is 0.1 m, which is 1000 tenths, or 100 mm.
    const QSizeF natural(m_map.DX(image.width() / ppmX * 10000.0), m_map.DY(image.height() / ppmY * 10000.0));
    // The clip cuts tiles and offset pictures at the box edge; Draw's restore lifts it again.
    m_p->setClipRect(box);
    switch (part.Int("displayMode")) {
    case 0: // tile
        for (double y = box.top(); y < box.bottom(); y += natural.height())
            for (double x = box.left(); x < box.right(); x += natural.width())
                m_p->drawImage(QRectF(QPointF(x, y), natural), image);
        break;
    case 2: { // positioned
        const int h = part.Int("imageHAlign"), v = part.Int("imageVAlign");
        const double x = h == 0   ? box.left()
                         : h == 1 ? box.center().x() - natural.width() / 2
                                  : box.right() - natural.width();
        const double y = v == 0   ? box.top()
                         : v == 1 ? box.center().y() - natural.height() / 2
                                  : box.bottom() - natural.height();
        m_p->drawImage(QRectF(QPointF(x, y), natural), image);
        break;
    }
    default:
        // Any other display mode stretches the picture to fill the box.
        m_p->drawImage(box, image);
        break;
    }
}

void CPartPainter::DrawShape(const CBillPart& part) {
    // Shapes ignore the printing flag, so they are drawn on paper as on screen.
    m_p->setPen(LinePen(part.Color("lineColor"), part.Int("lineWidth"), part.Int("lineStyle")));
    m_p->setBrush(Qt::NoBrush);
    const BillRect& r = part.Rect();
    if (part.Type() == PartRectangle) {
        m_p->drawRect(Box(part));
    } else if (part.Type() == PartLine) {
        // A line runs from the rect's top-left corner to its bottom-right corner, so its direction
        // is set by how the rect stores its coordinates.
        m_p->drawLine(m_map.Point(r.left, r.top), m_map.Point(r.right, r.bottom));
    } else {
        QPolygonF poly;
        // Points are "x,y" pairs separated by blanks, given as offsets from the part's top-left in
        // tenths of a millimetre; a pair without exactly two fields is skipped.
        for (const QString& pt : part.Text("points").split(' ', Qt::SkipEmptyParts)) {
            const QStringList xy = pt.split(',');
            if (xy.size() == 2)
                poly << m_map.Point(r.left + xy[0].toDouble(), r.top + xy[1].toDouble());
        }
        // At least two points are needed, and drawPolygon closes the outline back to the first
        // point.
        if (poly.size() > 1)
            m_p->drawPolygon(poly);
    }
}

void CPartPainter::DrawCheckBox(const CBillPart& part) {
    FillBackground(part);
    DrawFrame(part);
    const QString value = part.PartText();
    // A stored value takes precedence, and only "1" counts as checked; an empty value falls back
    // to the "checked" property.
    const bool checked = value.isEmpty() ? part.Bool("checked") : value == QLatin1String("1");
    if (!checked)
        return;
    CTextPainter::Style style;
    // The mark uses the default family rather than the part's font, and AutoScale sizes it to the
    // box.
    style.font = QFont(CBillPropertyTable::DefaultFontFamily());
    style.font.setPointSizeF(10);
    style.color = part.Color("textColor");
    style.hAlign = 1;
    style.scaleMode = CTextPainter::AutoScale;
    CTextPainter::Draw(m_p, Box(part), CheckSymbol(part.Int("symbolStyle")), style);
}
