// Renders 1000 filled notes of 20 parts into one PDF through the bill-form engine, and the same text runs
// with a bare QPainter loop; prints notes per second for both and their ratio (target: within 3x).
#include "billform/BillFileFormat.h"
#include "billform/BillPrinter.h"
#include "billform/BillRenderer.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

// Each timed iteration renders this many notes. Items processed and the printed notes-per-second
// figures both divide by it.
constexpr int kNotes = 1000;

// Returns a copy of the sample cheque with its named parts filled from N. For example, N = 2 gives
// the amount 1000 + 2 × 7.31 = 1014.62, formatted with two decimals as "1014.62", and the bill
// number 10200002.
CBillDocument Cheque(int n) {
    // The sample file is parsed only on the first call. A load failure ends the process through
    // qFatal, so the copies below always start from a loaded document.
    static CBillDocument base = [] {
        CBillDocument d;
        QString error;
        if (!CBillFileFormat::LoadFile(PAVLIN_SOURCE_DIR "/samples/transfer-cheque.che", &d, &error))
            qFatal("%s", qPrintable(error));
        return d;
    }();
    // Each note edits its own copy, so the static base keeps the sample's original texts for every
    // later call.
    CBillDocument d = base;
    const QString amount = QString::number(1000 + n * 7.31, 'f', 2);
    auto set = [&](const char* name, const QString& v) {
        // Every name passed to set must match a part in the sample file, because the looked-up
        // part is used straight away.
        d.Part(d.FindPartByName(QString::fromUtf8(name)))->SetPartText(v);
    };
    set("收款人", QStringLiteral("上海某某贸易有限公司第%1分公司").arg(n));
    set("付款行名称", QStringLiteral("中国某某银行上海分行"));
    set("出票人账号", "6222020200112233");
    set("金额大写", amount);
    set("金额", amount);
    set("用途", QStringLiteral("货款"));
    set("支付密码", "1234567890123456");
    set("票据号码条码", QString::number(10200000 + n));
    set("票据号码", QString::number(10200000 + n));
    set("加急", "1");
    return d;
}

// Mean seconds per 1000 notes by benchmark: wall clock and CPU (the machine may be shared).
std::map<std::string, double> g_seconds;
std::map<std::string, double> g_cpuSeconds;

// All notes are built before the timing loop, so only printing is measured. Each iteration opens
// one job, adds every note to the same PDF file and closes the job.
void Engine(benchmark::State& state) {
    std::vector<CBillDocument> notes;
    for (int i = 0; i < kNotes; ++i)
        notes.push_back(Cheque(i));
    QTemporaryDir dir;
    for (auto _ : state) {
        CBillPrinter job;
        job.BeginJob();
        PrintParamsStruct params;
        params.printer = dir.filePath("engine.pdf");
        // Any note not reported as Printed marks the run as errored. The Recorder then drops its
        // timing, and main prints no ratio.
        for (const CBillDocument& d : notes)
            if (job.AddToJob(d, params, nullptr, CBillRenderer::Face) != CBillPrinter::Printed)
                state.SkipWithError("print failed");
        job.EndJob();
    }
    // Counting notes rather than iterations makes the library report notes per second.
    state.SetItemsProcessed(state.iterations() * kNotes);
}

// Captures the text runs the engine draws (string, font, baseline position), nothing else.
class TextRunEngine : public QPaintEngine {
public:
    // One captured text run: its baseline position in device units, its font and its string.
    struct Run {
        QPointF at;
        QFont font;
        QString text;
    };
    std::vector<Run> runs;
    // begin returns true so QPainter accepts the device. Every draw call except drawTextItem
    // discards its input, so the replay covers text only.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        runs.push_back({p, item.font(), item.text()});
    }
    Type type() const override { return User; }
};

// A 1200 dpi page of 11339 × 3780 device pixels, which is 11339 / 1200 × 25.4 ≈ 240 mm by 3780 /
// 1200 × 25.4 ≈ 80 mm. That matches the 80 × 240 mm landscape page the bare loop prints on.
class TextRunDevice : public QPaintDevice {
public:
    // paintEngine is const but must hand out a writable engine, which is why the member is
    // mutable.
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 11339;
        case PdmHeight:
            return 3780;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 1200;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The scaled ratio is the plain ratio of 1 multiplied by Qt's fixed scale factor.
            return 1 * QPaintDevice::devicePixelRatioFScale();
        default:
            return QPaintDevice::metric(m);
        }
    }
    // Each device owns its recorder, so the runs of one note never mix with another's.
    mutable TextRunEngine engine;
};

// The very text runs the engine draws for each note (recorded once), drawn straight with QPainter.
void BareQPainter(benchmark::State& state) {
    // The text runs of each note, recorded once before timing.
    std::vector<std::vector<TextRunEngine::Run>> notes;
    for (int i = 0; i < kNotes; ++i) {
        TextRunDevice device;
        QPainter painter(&device);
        // The render uses a device map with origin (0,0) and 1200 in both places, the same figure
        // as the device's DPI.
        CBillRenderer::Render(&painter, Cheque(i), CDeviceMap({0, 0}, 1200, 1200), CBillRenderer::Face);
        painter.end();
        // The runs are copied out because the device and its engine are destroyed at the end of
        // this loop pass.
        notes.push_back(device.engine.runs);
    }
    // Reports the run count of note 0, for comparing how much text each note draws.
    state.counters["runs_per_note"] = double(notes[0].size());
    QTemporaryDir dir;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("bare.pdf"));
        printer.setFullPage(true);
        printer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(80, 240), QPageSize::Millimeter), QPageLayout::Landscape, {}));
        QPainter painter(&printer);
        bool first = true;
        for (const auto& runs : notes) {
            // Starts a new page before every note except the first, so 1000 notes give 1000 pages.
            // The first page exists once the painter begins on the printer.
            if (!first)
                printer.newPage();
            first = false;
            for (const TextRunEngine::Run& r : runs) {
                painter.setFont(r.font);
                painter.drawText(r.at, r.text);
            }
        }
        // Ending the painter finishes the PDF inside the timed loop, so writing the file is
        // counted as well.
        painter.end();
    }
    state.SetItemsProcessed(state.iterations() * kNotes);
}

// Keeps the mean time per iteration of each benchmark that finished without error, then prints the
// console output as usual.
class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                // Accumulated time divided by iterations gives seconds per 1000 notes. For
                // example, 2.4 s over 3 iterations is 0.8 s, which is 1250 notes/s.
                g_seconds[r.run_name.function_name] = r.real_accumulated_time / double(r.iterations);
                g_cpuSeconds[r.run_name.function_name] = r.cpu_accumulated_time / double(r.iterations);
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(Engine)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BareQPainter)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    // Uses the offscreen platform unless the caller already chose one, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt removes its own arguments first, and the benchmark library then parses what remains.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The summary needs both figures. A filter that skips one benchmark, or an error in one,
    // leaves its entry missing and nothing is printed.
    if (g_seconds.count("Engine") && g_seconds.count("BareQPainter")) {
        // engine / bare tells how many times slower the engine is. For example, 0.6 s / 0.25 s
        // gives 2.40x.
        const double engine = g_seconds["Engine"], bare = g_seconds["BareQPainter"];
        std::printf("billform: %.0f notes/s through the engine, %.0f notes/s bare QPainter (wall clock), "
                    "ratio %.2fx; "
                    "CPU time ratio %.2fx (target <= 3x)\n",
                    kNotes / engine, kNotes / bare, engine / bare,
                    g_cpuSeconds["Engine"] / g_cpuSeconds["BareQPainter"]);
    }
    return 0;
}
