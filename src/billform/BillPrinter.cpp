/*
 * Turns a filled document into printed pages, PDF pages or an image of the page. Layout validates
 * the print parameters and derives the paper size and the note's origin in millimetres. Page
 * checks the content, opens the printer for the first page or starts a new page for later ones,
 * and hands the drawing to CBillRenderer. A job must run BeginJob, then AddToJob once per note,
 * then EndJob; PrintBill wraps that sequence for a single note, while Check and RenderPage draw
 * onto images instead.
 */
#include "BillPrinter.h"

#include "PaperNumber.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace {

constexpr double kMaxOffsetMm = 1000;

QPageLayout PageLayoutFor(const QSizeF& mm) {
    // QPageSize keeps sizes upright; a wide page is an upright size turned sideways.
    const bool wide = mm.width() > mm.height();
    // Example: a 240 x 100 mm note is passed as 100 x 240 with Landscape. ExactMatch keeps Qt from
    // snapping the size to a nearby standard paper, and the zero margins pair with the full-page
    // mode set in Open.
    const QSizeF upright = wide ? mm.transposed() : mm;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

QSizeF StandardPaper(int number) {
    // QPageSize::id(int) reads the number as a Windows paper code; zero, negatives and codes Qt
    // does not know give an empty size.
    const QPageSize::PageSizeId id = QPageSize::id(number);
    if (number <= 0 || id == QPageSize::Custom)
        return {};
    return QPageSize(id).size(QPageSize::Millimeter);
}

} // namespace

CBillPrinter::CBillPrinter() = default;
CBillPrinter::~CBillPrinter() {
    // Ending here lets a job dropped without EndJob still finish its painter and release the
    // printer.
    if (m_open)
        EndJob();
}

bool CBillPrinter::IsPdfTarget(const QString& printer) {
    return printer.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

int CBillPrinter::Layout(const CBillDocument& doc, const PrintParamsStruct& p, PageLayoutStruct* layout) {
    if ((p.orientation != PrintParamsStruct::Upright && p.orientation != PrintParamsStruct::Sideways) ||
        p.paperMode < PrintParamsStruct::Automatic || p.paperMode > PrintParamsStruct::Custom ||
        p.paperAlign < 0 || p.paperAlign > 2 || !std::isfinite(p.offsetX) || !std::isfinite(p.offsetY) ||
        std::fabs(p.offsetX) > kMaxOffsetMm || std::fabs(p.offsetY) > kMaxOffsetMm)
        return BadParameters;
    const QSizeF note(BillUnits::TenthsToMm(doc.width), BillUnits::TenthsToMm(doc.height));
    QSizeF page = note;
    if (p.paperMode == PrintParamsStruct::Standard) {
        // Standard mode takes only A4 or A3; any other code is BadParameters, not
        // PaperNotSupported.
        if (p.paperSize != PrintParamsStruct::kA4 && p.paperSize != PrintParamsStruct::kA3)
            return BadParameters;
        page = StandardPaper(p.paperSize);
    } else if (p.paperMode == PrintParamsStruct::Custom) {
        // Any paper the printer lists, by its number (a custom paper by its own number); printed by size.
        const QPageSize paper =
            CPaperNumber::Find(IsPdfTarget(p.printer) ? QString() : p.printer, p.paperSize);
        if (!paper.isValid())
            return PaperNotSupported;
        page = paper.size(QPageSize::Millimeter);
    }
    // Sideways feed turns a standard or custom sheet; automatic paper is the note itself.
    if (p.orientation == PrintParamsStruct::Sideways && p.paperMode != PrintParamsStruct::Automatic)
        page.transpose();
    // Only horizontal alignment is applied, and the note always starts at the top edge before
    // offsetY. Example: a 180 mm note on A4 turned sideways (297 mm wide) sits at x = 58.5 when
    // centred and 117 when right-aligned. Automatic paper leaves x at 0 whatever paperAlign says.
    double x = 0;
    if (p.paperMode != PrintParamsStruct::Automatic) {
        if (p.paperAlign == PrintParamsStruct::Centre)
            x = (page.width() - note.width()) / 2;
        else if (p.paperAlign == PrintParamsStruct::Right)
            x = page.width() - note.width();
    }
    layout->pageMm = page;
    layout->noteOriginMm = QPointF(x + p.offsetX, p.offsetY);
    return Printed;
}

int CBillPrinter::Open(const PrintParamsStruct& params, const PageLayoutStruct& layout) {
    // The target is remembered so later pages of the job can be refused if they name another
    // printer.
    m_target = params.printer;
    if (IsPdfTarget(params.printer)) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(params.printer);
    } else {
        const QPrinterInfo info = params.printer.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                           : QPrinterInfo::printerInfo(params.printer);
        if (info.isNull()) {
            m_error = QStringLiteral("找不到打印机 %1").arg(params.printer);
            return PrinterError;
        }
        // Automatic paper is the note's own size, so the printer must accept custom page sizes.
        if (params.paperMode == PrintParamsStruct::Automatic && !info.supportsCustomPageSizes()) {
            m_error = QStringLiteral("打印机不支持自定义纸张");
            return PaperNotSupported;
        }
        m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    // Full-page mode puts the device origin at the paper corner rather than the printable area,
    // which is what the note origin from Layout assumes.
    m_printer->setFullPage(true);
    if (!m_printer->setPageLayout(PageLayoutFor(layout.pageMm))) {
        m_error = QStringLiteral("打印机不接受此纸张");
        return PaperNotSupported;
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer.get())) {
        m_error = QStringLiteral("无法开始打印到 %1").arg(params.printer);
        m_painter.reset();
        m_printer.reset();
        return PrinterError;
    }
    return Printed;
}

int CBillPrinter::Page(const CBillDocument& doc, const PrintParamsStruct& params, bool first,
                       QStringList* problems, CBillRenderer::Mode mode) {
    // Layout runs for every page, so each note of a batch may use its own paper size.
    PageLayoutStruct layout;
    const int rc = Layout(doc, params, &layout);
    if (rc != Printed)
        return rc;
    // On paper the content is checked before anything reaches the printer; a proof of the face is not.
    const bool checked = mode == CBillRenderer::PrintOnly;
    // Content is checked before Open, so a refused first note never opens the printer and the next
    // AddToJob still treats its note as the first page.
    if (checked && !Acceptable(doc, problems))
        return ContentRefused;
    if (first) {
        const int open = Open(params, layout);
        if (open != Printed)
            return open;
    } else {
        if (params.printer != m_target)
            return BadParameters; // one job goes to one printer
        if (!m_printer->setPageLayout(PageLayoutFor(layout.pageMm)))
            return PaperNotSupported;
        if (!m_printer->newPage())
            return PrinterError;
    }
    // X and Y are converted separately because a printer may report different horizontal and
    // vertical resolutions.
    const double dpiX = m_printer->logicalDpiX(), dpiY = m_printer->logicalDpiY();
    const CDeviceMap map(QPointF(BillUnits::MmToDots(layout.noteOriginMm.x(), dpiX),
                                 BillUnits::MmToDots(layout.noteOriginMm.y(), dpiY)),
                         dpiX, dpiY);
    // In print mode the problems were already reported by Acceptable, so the renderer's own list
    // is passed on only for face proofs.
    for (const auto& problem : CBillRenderer::Render(m_painter.get(), doc, map, mode))
        if (problems && !checked)
            problems->append(doc.Part(problem.partId)->Name() + ": " + problem.message);
    return Printed;
}

QList<CBillRenderer::Problem> CBillPrinter::Check(const CBillDocument& doc) {
    QList<CBillRenderer::Problem> out;
    // A required part whose text is empty or only whitespace is a blocking problem, whatever the
    // rendering finds.
    for (const CBillPart& part : doc.Parts())
        if (part.Bool(QStringLiteral("required")) && part.PartText().trimmed().isEmpty())
            out.append({part.Id(), QStringLiteral("必填部件未填写"), true});
    // Fit is measured at a printer's resolution; the one-dot image takes no ink, only its metrics count.
    constexpr double kDpi = 1200;
    QImage scratch(1, 1, QImage::Format_RGB32);
    // 1200 dpi is 1200 / 0.0254 ≈ 47244 dots per metre; this is set so the painter measures text
    // at that resolution.
    scratch.setDotsPerMeterX(int(std::lround(kDpi / 0.0254)));
    scratch.setDotsPerMeterY(int(std::lround(kDpi / 0.0254)));
    QPainter painter(&scratch);
    out += CBillRenderer::Render(&painter, doc, CDeviceMap({0, 0}, kDpi, kDpi), CBillRenderer::PrintOnly);
    return out;
}

bool CBillPrinter::Acceptable(const CBillDocument& doc, QStringList* problems) {
    QStringList refused, accepted;
    for (const auto& problem : Check(doc)) {
        const QString text = doc.Part(problem.partId)->Name() + ": " + problem.message;
        (problem.blocking || !m_acceptOverflow ? refused : accepted) << text;
    }
    if (problems)
        *problems += refused + accepted;
    if (refused.isEmpty())
        return true;
    m_error = QStringLiteral("票据内容不能打印：") + refused.join(QStringLiteral("；"));
    return false;
}

int CBillPrinter::PrintBill(const CBillDocument& doc, const PrintParamsStruct& params, QStringList* problems,
                            QString* error, CBillRenderer::Mode mode, bool acceptOverflow) {
    CBillPrinter job;
    job.SetAcceptOverflow(acceptOverflow);
    job.BeginJob();
    // The error text is read before EndJob because the refusal message is the one to report when
    // content was refused.
    int rc = job.AddToJob(doc, params, problems, mode);
    const QString refusal = job.LastError();
    const int end = job.EndJob();
    // A failing page keeps its own code; only a page that printed takes EndJob's result, which
    // fails if the painter could not finish.
    if (rc == Printed)
        rc = end;
    if (error)
        *error = rc == ContentRefused ? refusal : job.LastError();
    return rc;
}

void CBillPrinter::BeginJob() {
    // Starting a job while one is open ends the old one first, so its pages are not lost.
    if (m_open)
        EndJob();
    m_open = true;
    m_started = false;
    m_error.clear();
}

int CBillPrinter::AddToJob(const CBillDocument& doc, const PrintParamsStruct& params, QStringList* problems,
                           CBillRenderer::Mode mode) {
    if (!m_open)
        return OtherError;
    const int rc = Page(doc, params, !m_started, problems, mode);
    // m_started turns true only after a page succeeds, so the printer is opened by the first note
    // that actually prints.
    if (rc == Printed)
        m_started = true;
    return rc;
}

int CBillPrinter::EndJob() {
    if (!m_open)
        return OtherError;
    m_open = false;
    bool ok = true;
    // Ending the painter completes the output; a job that printed no page has no painter and ends
    // as Printed.
    if (m_painter)
        ok = m_painter->end();
    m_painter.reset();
    m_printer.reset();
    m_started = false;
    if (!ok)
        m_error = QStringLiteral("打印作业未能完成");
    return ok ? Printed : PrinterError;
}

int CBillPrinter::RenderPage(const CBillDocument& doc, const PrintParamsStruct& params, double dpi, bool face,
                             QImage* image, QStringList* problems) {
    PageLayoutStruct layout;
    const int rc = Layout(doc, params, &layout);
    if (rc != Printed)
        return rc;
    const QSize px(std::max(1, int(std::lround(BillUnits::MmToDots(layout.pageMm.width(), dpi)))),
                   std::max(1, int(std::lround(BillUnits::MmToDots(layout.pageMm.height(), dpi)))));
    // Pages above 400 million pixels, for example 20000 x 20000, are refused as BadParameters
    // rather than allocated. Each side is at least one pixel.
    if (qint64(px.width()) * px.height() > 400LL * 1000 * 1000)
        return BadParameters;
    QImage out(px, QImage::Format_RGB32);
    out.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    out.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    out.fill(Qt::white);
    QPainter painter(&out);
    const CDeviceMap map(QPointF(BillUnits::MmToDots(layout.noteOriginMm.x(), dpi),
                                 BillUnits::MmToDots(layout.noteOriginMm.y(), dpi)),
                         dpi, dpi);
    for (const auto& problem :
         CBillRenderer::Render(&painter, doc, map, face ? CBillRenderer::Face : CBillRenderer::PrintOnly))
        if (problems)
            problems->append(doc.Part(problem.partId)->Name() + ": " + problem.message);
    // The painter must end before the image is copied out, so that all drawing is in the copy.
    painter.end();
    *image = out;
    return Printed;
}
