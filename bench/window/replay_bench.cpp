// Timing program for the replay through the real window, run on the offscreen platform:
//   replay_bench [n]   the wall time of REPEAT n TIMES LEFT *REPEAT (at the default speed without
//                      delay, and in FAST mode) with the run recorded, as the window does, and
//                      without; runs of both kinds take turns. Then, after a run of a million
//                      operations, the time from moving the run view's slider to a random point
//                      to the room view painted, and the recording's bytes.
// Each figure is the median of its repetitions.

#include <QApplication>
#include <QComboBox>
#include <QSlider>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "base/appsettings.h"
#include "bench/window/benchtiming.h"
#include "commands/commands.h"
#include "commands/learnercommands.h"
#include "run/recordedrun.h"
#include "tests/privatehome.h"
#include "views/runview.h"
#include "window/clientarea.h"
#include "window/commandbar.h"
#include "window/maindlg.h"
#include "window/roomview.h"
#include "window/runsession.h"

namespace {

using namespace benchtiming;

double RunSeconds(CMainDlg& window, const QString& line) {
    window.Bar().Line()->setEditText(line);
    const auto start = Clock::now();
    window.OnCommand(command::kDoIt);
    RunEvents([&] { return !window.Session().Active(); });
    return Seconds(Clock::now() - start);
}

// Medians of the runs without and with the recording, taking turns.
std::pair<double, double> RecordingCost(CMainDlg& window, const QString& line, int repetitions) {
    std::vector<double> without;
    std::vector<double> with;
    for (int i = 0; i < repetitions; ++i) {
        window.Session().SetRecording(nullptr);
        without.push_back(RunSeconds(window, line));
        window.Session().SetRecording(&window.LastRun());
        with.push_back(RunSeconds(window, line));
    }
    return {Median(without), Median(with)};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PrivateHome home;
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int n = arguments.size() >= 2 ? arguments[1].toInt() : 200000;
    constexpr int kRepetitions = 9;

    appSettings() = AppSettings{};
    CMainDlg window{QString()};
    window.show();
    RunEvents([&] { return window.isVisible(); });

    const QString line = QStringLiteral("REPEAT %1 TIMES LEFT *REPEAT").arg(n);
    for (const QString& prefix : {QString(), QStringLiteral("FAST ")}) {
        const auto [without, with] = RecordingCost(window, prefix + line, kRepetitions);
        std::printf("%-40s %8.1f ms unrecorded %8.1f ms recorded  (x%.3f)\n",
                    qPrintable(prefix + QStringLiteral("REPEAT %1 TIMES LEFT").arg(n)),
                    without * 1e3, with * 1e3, with / without);
    }

    // A million operations in the largest room, then the slider to random points.
    AppSettings& settings = appSettings();
    settings.MaxX = 20;
    settings.MaxY = 20;
    settings.MaxZ = 26;
    window.Client().RoomView().Graphics().Init();
    window.Client().RoomView().History().Clear();
    const double runSeconds =
        RunSeconds(window, QStringLiteral("FAST REPEAT 250000 TIMES IF IS FREE THEN STEP ELSE "
                                          "RIGHT *IF PUT LEFT GET *REPEAT"));
    const RoomRecording& rooms = window.LastRun().Rooms();
    window.OnCommand(command::kRunView);
    RunEvents([&] { return window.Learner().RunViewOpen(); });
    auto* slider = window.Learner().RunView()->findChild<QSlider*>(QStringLiteral("timeline"));
    CRoomView& view = window.Client().RoomView();
    std::mt19937 random(5);
    std::uniform_int_distribution<int> position(0, static_cast<int>(rooms.LastPosition()));
    std::vector<double> moves;
    for (int i = 0; i < 41; ++i) {
        const auto start = Clock::now();
        slider->setValue(position(random));
        view.repaint();
        moves.push_back(Seconds(Clock::now() - start));
    }
    std::printf("run of %zu operations: %.0f ms; recording %.1f MB\n", rooms.LastPosition(),
                runSeconds * 1e3, static_cast<double>(rooms.MemoryBytes()) / (1 << 20));
    std::printf("slider to a random point, room view painted: median %.2f ms, slowest %.2f ms\n",
                Median(moves) * 1e3, *std::max_element(moves.begin(), moves.end()) * 1e3);
    window.OnCommand(command::kReplayLeave);
    return 0;
}
