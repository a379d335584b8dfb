/*
 * Draws a bill document through one painter. In Face mode the page is first covered by the
 * background picture, or by the back colour when there is no picture or it fails to decode. Each
 * part then goes to a part painter, and every message it returns is collected with its blocking
 * flag.
 */
#include "BillRenderer.h"

#include "PartPainter.h"

#include <QImage>
#include <QPainter>

QList<CBillRenderer::Problem> CBillRenderer::Render(QPainter* painter, const CBillDocument& doc,
                                                    const CDeviceMap& map, Mode mode) {
    QList<Problem> problems;
    // The save/restore pair hands the painter back with the caller's render hints and state.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    if (mode == Face) {
        const QRectF page = map.Rect({0, 0, doc.width, doc.height});
        QImage picture;
        if (!doc.backImage.isEmpty() && picture.loadFromData(doc.backImage))
            painter->drawImage(page, picture);
        else
            painter->fillRect(page, doc.backColor);
    }
    CPartPainter parts(painter, map, mode == PrintOnly);
    for (const CBillPart& part : doc.Parts()) {
        // In PrintOnly mode a part whose print property is false is skipped, so it yields no
        // problem either.
        if (mode == PrintOnly && !part.Bool(QStringLiteral("print")))
            continue;
        const QString problem = parts.Draw(part);
        if (!problem.isEmpty())
            problems.append({part.Id(), problem, parts.Blocking()});
    }
    painter->restore();
    return problems;
}
