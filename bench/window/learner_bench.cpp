// Timing program for the learner's tools, run on the offscreen platform:
//   learner_bench [n]   operations per second of REPEAT n TIMES LEFT *REPEAT (FAST mode and the
//                       default speed without delay) with the run view closed and open; and the
//                       time of one direct operation's repaint (the dirty rectangle painted into
//                       the room view) at 100 % and at 400 % zoom.
// Each figure is the median of its repetitions.

#include <QApplication>
#include <QComboBox>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "base/appsettings.h"
#include "bench/window/benchtiming.h"
#include "commands/commands.h"
#include "commands/learnercommands.h"
#include "tests/privatehome.h"
#include "views/runview.h"
#include "window/clientarea.h"
#include "window/commandbar.h"
#include "window/maindlg.h"
#include "window/roomview.h"
#include "window/runsession.h"

namespace {

using namespace benchtiming;

double RunRate(CMainDlg& window, const QString& prefix, int n, int repetitions) {
    std::vector<double> rates;
    for (int i = 0; i < repetitions; ++i) {
        window.Bar().Line()->setEditText(prefix +
                                         QStringLiteral("REPEAT %1 TIMES LEFT *REPEAT").arg(n));
        const auto start = Clock::now();
        window.OnCommand(command::kDoIt);
        RunEvents([&] { return !window.Session().Active(); });
        rates.push_back(n / Seconds(Clock::now() - start));
    }
    return Median(rates);
}

// Microseconds for one direct operation: the world's change, the view's dirty rectangle taken
// and painted at once.
double RepaintMicroseconds(CMainDlg& window, int zoom, int operations, int repetitions) {
    CRoomView& view = window.Client().RoomView();
    view.SetZoom(zoom);
    view.repaint();
    std::vector<double> times;
    for (int r = 0; r < repetitions; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < operations; ++i) {
            view.Graphics().TurnLeft();
            view.InvalidateDirty();
            // The update request paints only the invalidated area, as in a run.
            QCoreApplication::sendPostedEvents(&view, QEvent::UpdateRequest);
            QCoreApplication::sendPostedEvents(view.window(), QEvent::UpdateRequest);
        }
        times.push_back(Seconds(Clock::now() - start) * 1e6 / operations);
    }
    return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PrivateHome home;
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int n = arguments.size() >= 2 ? arguments[1].toInt() : 100000;

    appSettings() = AppSettings{};
    CMainDlg window{QString()};
    // Large enough for the scene at 400 %, so the zoomed repaint is not cut by the window.
    window.resize(2400, 2300);
    window.show();
    RunEvents([&] { return window.isVisible(); });

    const double fastClosed = RunRate(window, QStringLiteral("FAST "), n, 5);

    const double slowClosed = RunRate(window, QString(), n, 5);
    window.OnCommand(command::kRunView);
    RunEvents([&] { return window.Learner().RunViewOpen(); });
    const double fastOpen = RunRate(window, QStringLiteral("FAST "), n, 5);
    const double slowOpen = RunRate(window, QString(), n, 5);
    window.OnCommand(command::kRunView);

    // A room with something on it, so the repaint has blocks to draw.
    CGraphics& world = window.Client().RoomView().Graphics();
    for (int x = 0; x < world.Width(); ++x) {
        for (int y = 0; y < world.Depth(); ++y) {
            for (int k = 0; k < (x + y) % 4; ++k) {
                world.AddBrick(x, y);
            }
        }
    }
    world.robotX = 3;
    world.robotY = 3;
    world.RedrawAll();
    const double at100 = RepaintMicroseconds(window, 100, 300, 5);
    const double at400 = RepaintMicroseconds(window, 400, 300, 5);
    const double back100 = RepaintMicroseconds(window, 100, 300, 5);

    std::printf("n = %d operations per run, medians of 5 runs\n", n);
    std::printf("FAST mode, run view closed: %10.0f operations/s\n", fastClosed);
    std::printf("FAST mode, run view open:   %10.0f operations/s  (%.2f of closed)\n", fastOpen,
                fastOpen / fastClosed);
    std::printf("no delay, run view closed:  %10.0f operations/s\n", slowClosed);
    std::printf("no delay, run view open:    %10.0f operations/s  (%.2f of closed)\n", slowOpen,
                slowOpen / slowClosed);
    std::printf(
        "one turn repainted, 8 x 8 room: %7.1f us at 100 %%, %7.1f us at 400 %% (%.2f x), "
        "%7.1f us at 100 %% again\n",
        at100, at400, at400 / at100, back100);
    std::fflush(stdout);
    // The bricks laid here are no room to be asked about.
    window.OnCommand(command::kClearRoom);
    window.reject();
    return 0;
}
