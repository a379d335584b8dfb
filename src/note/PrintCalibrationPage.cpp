/*
 * Draws a calibration page for a bill layout. The page shows a millimetre grid over the note area,
 * numbered every 10 mm, each part's rectangle with its name, and a thick corner at the note's
 * origin. CBillPrinter::Layout turns the print parameters into the page size and the note's
 * origin. Render paints the page into an image, Print sends it to a printer or PDF, and FitProblem
 * reports a note that extends past the page. PrintAsking is the interactive path: it resolves the
 * printer, offers a PDF when none is found, warns about fit, asks for the form to be loaded,
 * prints and reports any failure.
 */
#include "note/PrintCalibrationPage.h"

#include "billform/BillPrinter.h"
#include "billform/BillTypes.h"
#include "platform/Prompt.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace {

// QPageSize is given upright, so a wide size such as 210×99 mm becomes 99×210 mm in landscape. The
// zero margins work with setFullPage so that drawing can reach the paper edge.
QPageLayout PageLayoutFor(const QSizeF& mm) {
    const bool wide = mm.width() > mm.height();
    const QSizeF upright = wide ? mm.transposed() : mm;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

void CPrintCalibrationPage::Draw(QPainter* painter, const CBillDocument& doc, const PageLayoutStruct& layout,
                                 double dpiX, double dpiY) {
    // These helpers take millimetres relative to the note and return device dots, offset by the
    // note's origin on the page.
    const auto x = [&](double mm) { return BillUnits::MmToDots(layout.noteOriginMm.x() + mm, dpiX); };
    const auto y = [&](double mm) { return BillUnits::MmToDots(layout.noteOriginMm.y() + mm, dpiY); };
    // Document sizes are in tenths of a millimetre: a width of 1750 gives 175 mm.
    const double widthMm = BillUnits::TenthsToMm(doc.width), heightMm = BillUnits::TenthsToMm(doc.height);
    // The hairline is at least one dot wide; at 600 dpi it is 2 dots.
    const double hair = std::max(1.0, dpiX / 300.0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Grid: every millimetre faint, every 5 mm grey, every 10 mm black.
    for (int pass = 0; pass < 3; ++pass) {
        const QColor colour = pass == 0   ? QColor(210, 210, 210)
                              : pass == 1 ? QColor(140, 140, 140)
                                          : Qt::black;
        painter->setPen(QPen(colour, hair));
        const int step = pass == 0 ? 1 : pass == 1 ? 5 : 10;
        // The integer loop stops at the last whole millimetre: for a width of 175.5 mm the last
        // lines fall at 175 (step 1), 175 (step 5) and 170 (step 10).
        for (int mm = 0; mm <= widthMm; mm += step)
            painter->drawLine(QPointF(x(mm), y(0)), QPointF(x(mm), y(heightMm)));
        for (int mm = 0; mm <= heightMm; mm += step)
            painter->drawLine(QPointF(x(0), y(mm)), QPointF(x(widthMm), y(mm)));
    }
    QFont font("Sans");
    font.setPointSizeF(6);
    painter->setFont(font);
    painter->setPen(Qt::black);
    // The labels start at 10, so the zero edge stays unnumbered. Top-edge labels sit 2.5 mm below
    // that edge.
    for (int mm = 10; mm <= widthMm; mm += 10)
        painter->drawText(QPointF(x(mm) + 2 * hair, y(0) + BillUnits::MmToDots(2.5, dpiY)),
                          QString::number(mm));
    for (int mm = 10; mm <= heightMm; mm += 10)
        painter->drawText(QPointF(x(0) + 2 * hair, y(mm) - 2 * hair), QString::number(mm));
    // The parts, as the designer placed them.
    painter->setPen(QPen(QColor(0, 70, 200), 2 * hair));
    for (const CBillPart& part : doc.Parts()) {
        // Normalising keeps left below right even for a part whose rectangle was dragged
        // backwards.
        const BillRect r = part.Rect().Normalized();
        const QRectF box(QPointF(x(BillUnits::TenthsToMm(r.left)), y(BillUnits::TenthsToMm(r.top))),
                         QPointF(x(BillUnits::TenthsToMm(r.right)), y(BillUnits::TenthsToMm(r.bottom))));
        painter->drawRect(box);
        painter->drawText(box.adjusted(3 * hair, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, part.Name());
    }
    // The note's corner, thick, so it can be measured against the form's edge.
    painter->setPen(QPen(Qt::black, 3 * hair));
    painter->drawLine(QPointF(x(0), y(0)), QPointF(x(10), y(0)));
    painter->drawLine(QPointF(x(0), y(0)), QPointF(x(0), y(10)));
    painter->restore();
}

int CPrintCalibrationPage::Render(const CBillDocument& doc, const PrintParamsStruct& params, double dpi,
                                  QImage* image) {
    PageLayoutStruct layout;
    const int rc = CBillPrinter::Layout(doc, params, &layout);
    if (rc != CBillPrinter::Printed)
        return rc;
    // The page size is rounded and kept at least 1 pixel: 210 mm at 300 dpi is 2480.3, which gives
    // 2480.
    const QSize px(std::max(1, int(std::lround(BillUnits::MmToDots(layout.pageMm.width(), dpi)))),
                   std::max(1, int(std::lround(BillUnits::MmToDots(layout.pageMm.height(), dpi)))));
    // Images above 200 million pixels are refused. A4 at 2000 dpi is about 16535×23386, roughly
    // 387 million pixels, so it returns BadParameters.
    if (qint64(px.width()) * px.height() > 200LL * 1000 * 1000)
        return CBillPrinter::BadParameters;
    QImage out(px, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    Draw(&painter, doc, layout, dpi, dpi);
    painter.end();
    *image = out;
    return CBillPrinter::Printed;
}

int CPrintCalibrationPage::Print(const CBillDocument& doc, const PrintParamsStruct& params, QString* error) {
    PageLayoutStruct layout;
    const int rc = CBillPrinter::Layout(doc, params, &layout);
    if (rc != CBillPrinter::Printed)
        return rc;
    std::unique_ptr<QPrinter> printer;
    // For a PDF target, params.printer holds the output file name.
    if (CBillPrinter::IsPdfTarget(params.printer)) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(params.printer);
    } else {
        // An empty printer name means the system default printer.
        const QPrinterInfo info = params.printer.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                           : QPrinterInfo::printerInfo(params.printer);
        if (info.isNull()) {
            if (error)
                *error = QStringLiteral("找不到打印机 %1").arg(params.printer);
            return CBillPrinter::PrinterError;
        }
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    printer->setDocName(QStringLiteral("校准页"));
    printer->setFullPage(true);
    // A page layout the printer refuses is reported as PaperNotSupported.
    if (!printer->setPageLayout(PageLayoutFor(layout.pageMm)))
        return CBillPrinter::PaperNotSupported;
    QPainter painter;
    if (!painter.begin(printer.get())) {
        if (error)
            *error = QStringLiteral("无法开始打印到 %1").arg(params.printer);
        return CBillPrinter::PrinterError;
    }
    // Each axis uses the printer's own logical DPI, which can differ between x and y.
    Draw(&painter, doc, layout, printer->logicalDpiX(), printer->logicalDpiY());
    return painter.end() ? CBillPrinter::Printed : CBillPrinter::PrinterError;
}

QString CPrintCalibrationPage::FitProblem(const CBillDocument& doc, const PrintParamsStruct& params) {
    PageLayoutStruct layout;
    // When the layout itself fails, no fit warning is given; Print reports that failure later.
    if (CBillPrinter::Layout(doc, params, &layout) != CBillPrinter::Printed)
        return QString();
    const double widthMm = BillUnits::TenthsToMm(doc.width), heightMm = BillUnits::TenthsToMm(doc.height);
    const QRectF note(layout.noteOriginMm, QSizeF(widthMm, heightMm));
    // A tenth of a millimetre of rounding is no reason to worry anybody.
    const QRectF page = QRectF(QPointF(0, 0), layout.pageMm).adjusted(-0.1, -0.1, 0.1, 0.1);
    if (page.contains(note))
        return QString();
    // All four sizes are shown rounded to whole millimetres.
    return QStringLiteral("票据（%1×%2毫米）超出所选纸张（%3×%4毫米），打印出来会被裁切。")
        .arg(widthMm, 0, 'f', 0)
        .arg(heightMm, 0, 'f', 0)
        .arg(layout.pageMm.width(), 0, 'f', 0)
        .arg(layout.pageMm.height(), 0, 'f', 0);
}

// PARAMS is taken by value, so the printer name resolved here does not reach the caller. Each
// refusal or cancel returns 0.
int CPrintCalibrationPage::PrintAsking(const CBillDocument& doc, PrintParamsStruct params) {
    if (!CBillPrinter::IsPdfTarget(params.printer)) {
        const QPrinterInfo info = params.printer.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                           : QPrinterInfo::printerInfo(params.printer);
        if (info.isNull()) {
            const QString which = params.printer.isEmpty()
                                      ? QStringLiteral("没有选择打印机，系统也没有默认打印机。")
                                      : QStringLiteral("找不到打印机“%1”。").arg(params.printer);
            if (Prompt().Question(which + QStringLiteral("\n是否把校准页打印到PDF文件?"),
                                  PromptButtons::YesNo) != PromptAnswer::Yes)
                return 0;
            QString file =
                Prompt().ChooseSaveFile(QStringLiteral("打印到PDF文件"), QStringLiteral("PDF文件 (*.pdf)"),
                                        QStringLiteral("校准页.pdf"));
            if (file.isEmpty())
                return 0;
            // A chosen name that does not already count as a PDF target gets ".pdf" appended.
            if (!CBillPrinter::IsPdfTarget(file))
                file += QStringLiteral(".pdf");
            params.printer = file;
        } else {
            // The resolved name replaces an empty one, so the confirmation message and Print both
            // name the actual default printer.
            params.printer = info.printerName();
        }
    }
    const QString problem = FitProblem(doc, params);
    if (!problem.isEmpty() &&
        Prompt().Question(problem + QStringLiteral("\n请选择更大的纸张或侧向进纸。是否仍要打印?"),
                          PromptButtons::YesNo, IPrompt::DefaultCaption(),
                          PromptIcon::Warning) != PromptAnswer::Yes)
        return 0;
    // A PDF needs no form loaded, so this confirmation is skipped for it.
    if (!CBillPrinter::IsPdfTarget(params.printer) &&
        Prompt().Question(
            QStringLiteral("将在打印机“%1”上打印校准页。\n请放好票据后单击“确定”。").arg(params.printer),
            PromptButtons::OkCancel) != PromptAnswer::Ok)
        return 0;
    QString error;
    const int rc = Print(doc, params, &error);
    // When Print gives no reason, for example after PaperNotSupported, the generic text about
    // parameters or paper is shown instead.
    if (rc != CBillPrinter::Printed)
        Prompt().Message(QStringLiteral("校准页没有打印。\n") +
                             (error.isEmpty() ? QStringLiteral("打印机不接受这些打印参数或纸张。") : error),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
    return rc;
}
