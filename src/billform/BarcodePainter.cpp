/*
 * Renders a bar code into a rectangle with QPainter using libzint. Draw maps the kind to a zint
 * symbology, encodes the data as UTF-8 and asks zint for its vector layout. It then scales the
 * rectangles, circles and strings from symbol units into the box. The zint symbol is owned through
 * ZintDeleter, so it is released on every return.
 */
#include "BarcodePainter.h"

#include <QPainter>
#include <memory>
#include <zint.h>

namespace {
struct ZintDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
} // namespace

// Kinds not listed fall back to Code 128.
int CBarcodePainter::Symbology(int kind) {
    switch (kind) {
    case Code39:
        return BARCODE_CODE39;
    case Ean13:
        return BARCODE_EANX;
    case QrCode:
        return BARCODE_QRCODE;
    case Pdf417:
        return BARCODE_PDF417;
    case DataMatrix:
        return BARCODE_DATAMATRIX;
    default:
        return BARCODE_CODE128;
    }
}

bool CBarcodePainter::Draw(QPainter* painter, const QRectF& box, const QString& data, int kind, bool showText,
                           const QFont& font, QString* error) {
    // Having nothing to draw counts as success, so an empty field or a collapsed box reports no
    // error.
    if (data.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return true;
    std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        *error = QStringLiteral("条形码库无法初始化");
        return false;
    }
    symbol->symbology = Symbology(kind);
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = showText ? 1 : 0;
    const QByteArray utf8 = data.toUtf8();
    const int rc =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), utf8.size());
    // zint results below ZINT_ERROR still draw. An error, or a missing vector, leaves the painter
    // untouched and returns zint's message.
    if (rc >= ZINT_ERROR || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector) {
        *error = QString::fromUtf8(symbol->errtxt);
        return false;
    }
    const zint_vector* v = symbol->vector;
    // Keep the modules square for 2D codes; linear codes stretch to the box.
    const bool twoD = kind == QrCode || kind == DataMatrix;
    // Example: a 50×50 QR vector in a 200×100 box gets scale 2 both ways. It is drawn 100×100,
    // starting 50 in from the box's left.
    double sx = box.width() / v->width, sy = box.height() / v->height;
    if (twoD)
        sx = sy = std::min(sx, sy);
    const QPointF at =
        box.topLeft() +
        (twoD ? QPointF((box.width() - v->width * sx) / 2, (box.height() - v->height * sy) / 2) : QPointF());
    // save and restore leave the caller's pen, brush and font as they were.
    painter->save();
    painter->setPen(Qt::NoPen);
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next) {
        painter->setBrush(r->colour == 8 ? Qt::white : Qt::black);
        painter->drawRect(QRectF(at.x() + r->x * sx, at.y() + r->y * sy, r->width * sx, r->height * sy));
    }
    painter->setBrush(Qt::black);
    for (const zint_vector_circle* c = v->circles; c; c = c->next) {
        painter->setBrush(c->colour ? Qt::white : Qt::black);
        const double d = c->diameter;
        painter->drawEllipse(
            QRectF(at.x() + (c->x - d / 2) * sx, at.y() + (c->y - d / 2) * sy, d * sx, d * sy));
    }
    painter->setPen(Qt::black);
    for (const zint_vector_string* s = v->strings; s; s = s->next) {
        QFont f = font;
        f.setPixelSize(std::max(1, int(s->fsize * sy)));
        painter->setFont(f);
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        const double w = std::max<double>(s->width, 1) * sx;
        const QPointF base(at.x() + s->x * sx, at.y() + s->y * sy);
        const int align = s->halign == 1 ? Qt::AlignLeft : s->halign == 2 ? Qt::AlignRight : Qt::AlignHCenter;
        // halign 1 puts the string's left edge at x, 2 puts its right edge there, and anything
        // else centres it on x. The text box starts one font height above y and is 1.2 heights
        // tall.
        const double left = s->halign == 1 ? base.x() : s->halign == 2 ? base.x() - w : base.x() - w / 2;
        painter->drawText(QRectF(left, base.y() - f.pixelSize(), w, f.pixelSize() * 1.2),
                          align | Qt::AlignTop | Qt::TextDontClip, text);
    }
    painter->restore();
    return true;
}
