#include "PaperNumber.h"

#include <QPrinterInfo>
#include <QSizeF>
#include <cmath>

int CPaperNumber::OwnNumber(const QPageSize& size) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    const QByteArray key = QStringLiteral("%1|%2x%3")
                               .arg(size.name())
                               .arg(std::lround(mm.width() * 10))
                               .arg(std::lround(mm.height() * 10))
                               .toUtf8();
    return kOwnBase + qChecksum(QByteArrayView(key));
}

int CPaperNumber::Of(const QPageSize& size) {
    // Qt gives every paper without a Windows number DMPAPER_USER (256): which custom paper that would be
    // depended on the order the printer lists them.
    constexpr int kWindowsUser = 256;
    const int windows = size.windowsId();
    return windows > 0 && windows != kWindowsUser ? windows : OwnNumber(size);
}

QPageSize CPaperNumber::Find(const QString& printer, int number) {
    QList<QPageSize> sizes;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (!info.isNull()) {
        sizes = info.supportedPageSizes();
    } else {
        for (const QPrinterInfo& any : QPrinterInfo::availablePrinters())
            sizes += any.supportedPageSizes();
    }
    if (number > 0 && number < kOwnBase && number != 256) {
        const QPageSize::PageSizeId id = QPageSize::id(number);
        if (id == QPageSize::Custom)
            return {};
        // A real printer must list the paper; a PDF takes any standard size.
        if (info.isNull())
            return QPageSize(id);
        for (const QPageSize& s : sizes)
            if (s.id() == id)
                return QPageSize(id);
        return {};
    }
    for (const QPageSize& s : sizes)
        if (OwnNumber(s) == number)
            return s;
    return {};
}
