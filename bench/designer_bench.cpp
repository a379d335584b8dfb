// Dragging a selection of parts in the designer with the property window shown, hidden, and without it
// (the canvas alone): time per mouse step. Prints the ratios (goal: at most 1.3x the canvas alone, at 20
// and at 40 parts, since the window updates the changed rows instead of rebuilding). The three cases run
// in turns, several rounds, and the best round of each counts, both in wall time and in the process's CPU
// time: on a machine shared with other work, the wall time of one round mostly measures the others.
#include "billform/Formex.h"
#include "billform/ui/BillCanvas.h"
#include "billform/ui/BillEditor.h"
#include "note/NoteDesignDoc.h"
#include "note/ui/NoteDesignPropBar.h"
#include "note/ui/NoteDesignView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMouseEvent>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {
constexpr int kSteps = 100;
constexpr int kRounds = 7;

struct Timing {
    double wallMs = 1e300;
    double cpuMs = 1e300;
    void Keep(const Timing& t) {
        wallMs = std::min(wallMs, t.wallMs);
        cpuMs = std::min(cpuMs, t.cpuMs);
    }
};

double CpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e9 + ts.tv_nsec;
}

CBillDocument Doc(int parts) {
    CBillDocument d;
    d.billId = "{bench}";
    d.billName = "转账支票";
    d.width = 2400;
    d.height = 1200;
    for (int i = 0; i < parts; ++i) {
        const int x = 50 + (i % 5) * 450, y = 50 + (i / 5) * 120;
        d.AddPart(1, {x, y, x + 400, y + 100}, QString("部件%1").arg(i));
    }
    return d;
}

void Send(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Milliseconds per mouse step of a drag over the whole selection. MODE 0: canvas alone; 1: property window
// shown; 2: property window hidden.
Timing DragMs(int parts, int mode) {
    QMainWindow window;
    auto* view = new CNoteDesignView(nullptr, &window);
    window.setCentralWidget(view);
    CFormex& f = view->Doc().Formex();
    f.SetDocument(Doc(parts));
    CNoteDesignPropBar* props = nullptr;
    if (mode != 0) {
        props = new CNoteDesignPropBar(&view->Doc(), &window);
        window.addDockWidget(Qt::RightDockWidgetArea, props);
    }
    window.resize(1280, 800);
    window.show();
    if (props && mode == 2)
        props->hide();
    view->Editor()->SetZoom(1.0);
    f.SelectAll();
    QApplication::processEvents();
    QWidget* canvas = view->Editor()->Canvas();
    const CCanvasGeometry g = view->Editor()->Canvas()->Geometry();
    const QPointF start = g.ToPixels(250, 100); // inside the first part
    Send(canvas, QEvent::MouseButtonPress, start, Qt::LeftButton);
    QElapsedTimer timer;
    const double cpuStart = CpuNs();
    timer.start();
    for (int i = 1; i <= kSteps; ++i) {
        Send(canvas, QEvent::MouseMove, start + QPointF(i * 2, i), Qt::LeftButton);
        QApplication::processEvents(); // paint what the step changed
    }
    const Timing t{timer.nsecsElapsed() / 1e6 / kSteps, (CpuNs() - cpuStart) / 1e6 / kSteps};
    Send(canvas, QEvent::MouseButtonRelease, start + QPointF(kSteps * 2, kSteps), Qt::NoButton);
    return t;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int parts : {20, 40}) {
        DragMs(parts, 1); // warm up caches and fonts
        Timing best[3];
        for (int round = 0; round < kRounds; ++round)
            for (int mode = 0; mode < 3; ++mode)
                best[mode].Keep(DragMs(parts, mode));
        const auto print = [&](const char* what, double Timing::*field) {
            const double alone = best[0].*field, shown = best[1].*field, hidden = best[2].*field;
            std::printf(
                "%d parts, %d steps, best of %d, %s: canvas alone %.3f ms/step, property window shown "
                "%.3f ms/step (%.2fx), hidden %.3f ms/step (%.2fx)\n",
                parts, kSteps, kRounds, what, alone, shown, shown / alone, hidden, hidden / alone);
        };
        print("wall", &Timing::wallMs);
        print("cpu", &Timing::cpuMs);
    }
    return 0;
}
