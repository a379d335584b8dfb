#pragma once

#include "billform/BillDocument.h"

#include <QList>

class QMimeData;

// Parts on the clipboard travel as a small template in the file format, so they keep every property
// and paste into any template, in this program or another instance of it.
class CPartClipboard {
public:
    static constexpr const char* kMimeType = "application/x-pavlin-billform-parts";
    static QMimeData* ToMime(const CBillDocument& doc, const QList<int>& parts);
    // The parts of the clipboard's template; false when it holds none.
    static bool FromMime(const QMimeData* mime, CBillDocument* parts);
};
