#pragma once

#include <QList>
#include <QString>

class QPageSize;

// The printers of this machine and their papers, over Qt PrintSupport (CUPS on this platform). The driver
// name is the printer's make and model as CUPS reports it. Virtual so that dialogs can be shown over a
// fixed printer list.
class CPrinterInfo {
public:
    struct PrinterInfoStruct {
        QString printerName;
        QString driverName;
    };
    struct PaperInfoStruct {
        int number =
            0; // paper number: the Windows number where the paper has one, else a stable number of its own
        int width = 0;  // 0.1 mm
        int height = 0; // 0.1 mm
        QString name;
    };
    // The status CUPS gives for a queue it does not know (client-error-not-found); shown in the message.
    static constexpr int kPrinterNotFound = 0x0406;
    // Papers without a Windows number get one at or above this, from their name and size (CPaperNumber).
    static constexpr int kOwnPaperBase = 0x10000;

    virtual ~CPrinterInfo() = default;
    virtual QList<PrinterInfoStruct> ListPrinters() const;
    virtual QString GetDefaultPrinter() const;
    // Empty, after "打开打印机错误(%d)\n%s", when the printer cannot be opened.
    virtual QString GetDriverName(const QString& printer) const;
    // Empty, after the same message, when the printer cannot be opened.
    virtual QList<PaperInfoStruct> ListPapers(const QString& printer) const;
    // 1: this platform counts as the NT family.
    static int GetOSVer();

    // The paper number of a page size (without regard to the printer).
    static int PaperNumber(const QPageSize& size);
    static QString OpenErrorText(const QString& printer);

protected:
    static void ReportOpenError(const QString& printer);
};
