/*
 * Carries selected parts between documents by copying them, with the source page size, into a
 * fresh document written in the file format under a private MIME type; FromMime parses that back
 * and accepts it only when it holds at least one part.
 */
#include "PartClipboard.h"

#include "billform/BillFileFormat.h"

#include <QMimeData>

QMimeData* CPartClipboard::ToMime(const CBillDocument& doc, const QList<int>& parts) {
    CBillDocument carrier;
    carrier.width = doc.width;
    carrier.height = doc.height;
    for (const CBillPart& p : doc.Parts())
        if (parts.contains(p.Id()))
            carrier.InsertPart(p);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kMimeType), CBillFileFormat::Write(carrier));
    return mime;
}

bool CPartClipboard::FromMime(const QMimeData* mime, CBillDocument* parts) {
    if (!mime || !mime->hasFormat(QString::fromLatin1(kMimeType)))
        return false;
    CBillDocument read;
    QString error;
    if (!CBillFileFormat::Read(mime->data(QString::fromLatin1(kMimeType)), &read, &error) ||
        read.PartCount() == 0)
        return false;
    *parts = read;
    return true;
}
