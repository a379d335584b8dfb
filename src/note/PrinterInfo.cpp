/*
 * Answers printer questions through Qt's printer information: the installed printers, the default
 * printer, a printer's make and model, which serves as its driver name, and its papers with
 * numbers and sizes in tenths of a millimetre. Looking up a printer that is missing, or has an
 * empty name, shows a message and returns an empty result.
 */
#include "note/PrinterInfo.h"

#include "billform/PaperNumber.h"
#include "platform/Prompt.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <QSet>
#include <cmath>

QList<CPrinterInfo::PrinterInfoStruct> CPrinterInfo::ListPrinters() const {
    QList<PrinterInfoStruct> out;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        out.append({info.printerName(), info.makeAndModel()});
    return out;
}

QString CPrinterInfo::GetDefaultPrinter() const {
    return QPrinterInfo::defaultPrinterName();
}

QString CPrinterInfo::OpenErrorText(const QString& printer) {
    // The message carries kPrinterNotFound, with the printer name on the next line.
    return QString::asprintf("打开打印机错误(%d)\n", kPrinterNotFound) + printer;
}

void CPrinterInfo::ReportOpenError(const QString& printer) {
    Prompt().Message(OpenErrorText(printer));
}

QString CPrinterInfo::GetDriverName(const QString& printer) const {
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (printer.isEmpty() || info.isNull()) {
        ReportOpenError(printer);
        return QString();
    }
    return info.makeAndModel();
}

// Both classes hand out numbers for papers of their own, so the two bases must agree for the same
// paper to get one number.
static_assert(CPrinterInfo::kOwnPaperBase == CPaperNumber::kOwnBase);

int CPrinterInfo::PaperNumber(const QPageSize& size) {
    return CPaperNumber::Of(size);
}

QList<CPrinterInfo::PaperInfoStruct> CPrinterInfo::ListPapers(const QString& printer) const {
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (printer.isEmpty() || info.isNull()) {
        ReportOpenError(printer);
        return {};
    }
    QList<PaperInfoStruct> out;
    QSet<int> used;
    // Papers are listed in the driver's order. A4 at 210 by 297 mm is listed as 2100 by 2970. A
    // size whose fallback number is also taken is skipped, so every listed number is unique.
    for (const QPageSize& size : info.supportedPageSizes()) {
        int number = PaperNumber(size);
        // Two sizes of one Windows number (a transverse variant, say): the second keeps a number of its own.
        if (used.contains(number))
            number = CPaperNumber::OwnNumber(size);
        if (used.contains(number))
            continue;
        used.insert(number);
        const QSizeF mm = size.size(QPageSize::Millimeter);
        out.append(
            {number, int(std::lround(mm.width() * 10)), int(std::lround(mm.height() * 10)), size.name()});
    }
    return out;
}

int CPrinterInfo::GetOSVer() {
    // Always 1, so every lookup and import here keys on that OS version.
    return 1;
}
