// Timing program for the main window's run channel, run on the offscreen platform:
//   runchannel_bench [n]                 operations per second of REPEAT n TIMES LEFT *REPEAT
//                                        through the real window in fast and slow mode, beside
//                                        n bare BlockingQueuedConnection calls; stop latency
//   runchannel_bench --startup [PLATFORM] time from starting the program (CMainApp with its main
//                                        window, as Robik3D runs them) to the first painted room,
//                                        at a first start (a fresh home) and at a later one, and
//                                        its resident memory when idle; PLATFORM is the Qt
//                                        platform of the started program (offscreen, or xcb
//                                        under an X server)
//   runchannel_bench --close [PLATFORM]  time from a close request (as the close box or Alt+F4
//                                        sends it) to the window's hiding and to the program's
//                                        end, when idle, after a run, after a file dialog,
//                                        after the help window and during a run
// All figures of one run are printed together; each is the median of its repetitions.

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "base/appsettings.h"
#include "bench/window/benchtiming.h"
#include "commands/helpcommands.h"
#include "robik3d/mainapp.h"
#include "tests/privatehome.h"
#include "views/helpwindow.h"
#include "window/commandbar.h"
#include "window/maindlg.h"
#include "window/roomview.h"
#include "window/runsession.h"

namespace {

using namespace benchtiming;

// One run of a command line through the window; its wall time.
double TimeRun(CMainDlg& window, const QString& line) {
    window.Bar().Line()->setEditText(line);
    const auto start = Clock::now();
    window.OnCommand(1000);
    RunEvents([&] { return !window.Session().Active(); });
    return Seconds(Clock::now() - start);
}

double RunRate(CMainDlg& window, const QString& prefix, int n, int repetitions) {
    std::vector<double> rates;
    for (int i = 0; i < repetitions; ++i) {
        const double seconds =
            TimeRun(window, prefix + QStringLiteral("REPEAT %1 TIMES LEFT *REPEAT").arg(n));
        rates.push_back(n / seconds);
    }
    return Median(rates);
}

// n bare BlockingQueuedConnection calls from a worker thread to this (the UI) thread.
double BlockingQueuedRate(int n, int repetitions) {
    QObject target;
    std::vector<double> rates;
    for (int r = 0; r < repetitions; ++r) {
        std::atomic<bool> done{false};
        int served = 0;
        const auto start = Clock::now();
        std::thread worker([&] {
            for (int i = 0; i < n; ++i) {
                QMetaObject::invokeMethod(
                    &target, [&] { ++served; }, Qt::BlockingQueuedConnection);
            }
            done = true;
        });
        RunEvents([&] { return done.load(); });
        worker.join();
        rates.push_back(served / Seconds(Clock::now() - start));
    }
    return Median(rates);
}

// Milliseconds from pressing the stop button in a long run to the run's end.
double StopLatency(CMainDlg& window, const QString& prefix, int repetitions) {
    std::vector<double> latencies;
    for (int r = 0; r < repetitions; ++r) {
        window.Bar().Line()->setEditText(prefix +
                                         QStringLiteral("REPEAT 100000000 TIMES LEFT *REPEAT"));
        window.OnCommand(1000);
        Clock::time_point pressed;
        QTimer::singleShot(300, Qt::PreciseTimer, &window, [&] {
            pressed = Clock::now();
            window.Bar().DoItButton()->click();
        });
        RunEvents([&] { return !window.Session().Active(); });
        latencies.push_back(Seconds(Clock::now() - pressed) * 1000.0);
    }
    return Median(latencies);
}

long ResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').constFirst().toLong();
        }
    }
    return -1;
}

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The child: Robik3D's start-up with a watch for the first paint of the room view; it reports
// that moment and, after a second of idling, its resident memory, then closes the window.
class FirstPaintWatch : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported_ && event->type() == QEvent::Paint &&
            watched->objectName() == QStringLiteral("roomView")) {
            reported_ = true;
            std::printf("%.6f ", MonotonicSeconds());
            QTimer::singleShot(1000, [] {
                std::printf("%ld\n", ResidentKilobytes());
                std::fflush(stdout);
                if (QWidget* window = QApplication::activeModalWidget()) {
                    window->close();
                }
            });
        }
        return false;
    }

  private:
    bool reported_ = false;
};

int StartupChild(const QString& settingsFile) {
    FirstPaintWatch watch;
    qApp->installEventFilter(&watch);
    CMainApp app(QCoreApplication::applicationFilePath(), settingsFile);
    app.InitInstance();
    return app.ExitInstance();
}

// What the learner did before closing the window.
enum class BeforeClose { Idle, Run, FileDialog, Help, DuringRun };

constexpr struct {
    BeforeClose situation;
    const char* name;
} kCloseSituations[] = {{BeforeClose::Idle, "idle"},
                        {BeforeClose::Run, "after a run"},
                        {BeforeClose::FileDialog, "after a file dialog"},
                        {BeforeClose::Help, "after the help"},
                        {BeforeClose::DuringRun, "during a run"}};

// The child: Robik3D's start-up; once the room is painted it acts out the situation, then sends
// the window a close request and reports "<close request> <window hidden>" in monotonic seconds.
class CloseWatch : public QObject {
  public:
    CloseWatch(BeforeClose situation, int repetition)
        : situation_(situation), repetition_(repetition) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!started_ && event->type() == QEvent::Paint &&
            watched->objectName() == QStringLiteral("roomView")) {
            started_ = true;
            window_ = qobject_cast<CMainDlg*>(QApplication::activeModalWidget());
            QTimer::singleShot(300, [this] { ActOut(); });
        }
        if (window_ != nullptr && watched == window_ && event->type() == QEvent::Hide &&
            requested_ > 0 && hidden_ == 0) {
            hidden_ = MonotonicSeconds();
            std::printf("%.6f %.6f\n", requested_, hidden_);
            std::fflush(stdout);
        }
        return false;
    }

  private:
    void ActOut() {
        switch (situation_) {
            case BeforeClose::Idle:
                RequestClose();
                break;
            case BeforeClose::Run:
                // A new line each time, so the history has something to write.
                window_->Bar().Line()->setEditText(
                    QStringLiteral("REPEAT %1 TIMES STEP LEFT *REPEAT").arg(200 + repetition_));
                window_->OnCommand(1000);
                WaitThen([this] { return !window_->Session().Active(); });
                break;
            case BeforeClose::FileDialog:
                // The load dialog runs modally; a moment later it is cancelled.
                QTimer::singleShot(500, [] {
                    if (auto* dialog =
                            qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                        dialog->reject();
                    }
                });
                window_->OnCommand(32789);
                QTimer::singleShot(200, [this] { RequestClose(); });
                break;
            case BeforeClose::DuringRun:
                window_->Bar().Line()->setEditText(
                    QStringLiteral("REPEAT 100000000 TIMES STEP LEFT *REPEAT"));
                window_->OnCommand(1000);
                QTimer::singleShot(300, [this] { RequestClose(); });
                break;
            case BeforeClose::Help:
                window_->OnCommand(32808);
                WaitThen([this] {
                    const CHelpWindow* help = window_->Help().HelpWindow();
                    return help != nullptr && help->isVisible();
                });
                break;
        }
    }

    void WaitThen(std::function<bool()> ready) {
        if (ready()) {
            QTimer::singleShot(200, [this] { RequestClose(); });
            return;
        }
        QTimer::singleShot(20, [this, ready] { WaitThen(ready); });
    }

    // As the close box sends it: a close event posted to the window.
    void RequestClose() {
        requested_ = MonotonicSeconds();
        QMetaObject::invokeMethod(window_, &QWidget::close, Qt::QueuedConnection);
    }

    BeforeClose situation_;
    int repetition_;
    bool started_ = false;
    CMainDlg* window_ = nullptr;
    double requested_ = 0;
    double hidden_ = 0;
};

int CloseChild(const QString& settingsFile, int situation, int repetition) {
    CloseWatch watch(static_cast<BeforeClose>(situation), repetition);
    qApp->installEventFilter(&watch);
    CMainApp app(QCoreApplication::applicationFilePath(), settingsFile);
    app.InitInstance();
    return app.ExitInstance();
}

// One started program per repetition and situation; the program's end is seen here, when the
// child has exited.
int CloseTimes(const QString& platform, int repetitions) {
    const QString program = QCoreApplication::applicationFilePath();
    std::printf("close request to hidden window / to program end, medians of %d closes (%s):\n",
                repetitions, qPrintable(platform));
    for (const auto& [situation, name] : kCloseSituations) {
        QTemporaryDir folder;
        std::vector<double> hidden;
        std::vector<double> ended;
        for (int r = 0; r < repetitions; ++r) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
            environment.insert(QStringLiteral("ROBIK_BENCH_STORE"), folder.filePath("store.conf"));
            process.setProcessEnvironment(environment);
            process.start(program,
                          {QStringLiteral("--close-child"),
                           QString::number(static_cast<int>(situation)), QString::number(r)});
            if (!process.waitForFinished(60000)) {
                std::fprintf(stderr, "the program did not close (%s)\n", name);
                return 1;
            }
            const double end = MonotonicSeconds();
            const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
            if (fields.size() != 2) {
                std::fprintf(stderr, "unexpected report from the program (%s)\n", name);
                return 1;
            }
            hidden.push_back((fields[1].toDouble() - fields[0].toDouble()) * 1000.0);
            ended.push_back((end - fields[0].toDouble()) * 1000.0);
        }
        std::printf("  %-20s %7.1f ms / %7.1f ms\n", name, Median(hidden), Median(ended));
    }
    return 0;
}

// One started program to its first painted room; the milliseconds, and its idle resident
// memory in MB, or nothing when it did not report.
std::optional<std::pair<double, double>> StartOnce(const QString& program, const QString& platform,
                                                   const QString& folder) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // The store goes by the environment: a second argument would be opened as a document.
    environment.insert(QStringLiteral("ROBIK_BENCH_STORE"), folder + QStringLiteral("/store.conf"));
    // The desktop registration of this start goes to the folder: an empty one is a first start.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/share"));
    process.setProcessEnvironment(environment);
    const double started = MonotonicSeconds();
    process.start(program, {QStringLiteral("--startup-child")});
    if (!process.waitForFinished(30000)) {
        std::fprintf(stderr, "the program did not report its first paint\n");
        return std::nullopt;
    }
    // The program prints "<monotonic seconds at first paint> <idle resident kB>".
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2) {
        std::fprintf(stderr, "unexpected report from the program\n");
        return std::nullopt;
    }
    return std::pair((fields[0].toDouble() - started) * 1000.0, fields[1].toDouble() / 1024.0);
}

// Each repetition starts the program once in a fresh home (its first start: settings and desktop
// registration to write) and then again in the same home (a later start).
int Startup(const QString& platform, int repetitions) {
    const QString program = QCoreApplication::applicationFilePath();
    std::vector<double> firstTimes;
    std::vector<double> times;
    std::vector<double> memories;
    for (int r = 0; r < repetitions; ++r) {
        QTemporaryDir folder;
        const auto first = StartOnce(program, platform, folder.path());
        const auto later = StartOnce(program, platform, folder.path());
        if (!first || !later) {
            return 1;
        }
        firstTimes.push_back(first->first);
        times.push_back(later->first);
        memories.push_back(later->second);
    }
    std::printf("first start to first painted room: median %.1f ms (%d starts, %s)\n",
                Median(firstTimes), repetitions, qPrintable(platform));
    std::printf("later start to first painted room: median %.1f ms\n", Median(times));
    std::printf("first start / later start:         %.2f\n", Median(firstTimes) / Median(times));
    std::printf("resident memory when idle:         median %.1f MB\n", Median(memories));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A started child lives in its parent's private home: removing one of its own would be
    // counted in its close time.
    std::optional<PrivateHome> home;
    if (argc < 2 || std::strstr(argv[1], "-child") == nullptr) {
        home.emplace();
    }
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 2 && arguments[1] == QStringLiteral("--startup-child")) {
        return StartupChild(qEnvironmentVariable("ROBIK_BENCH_STORE"));
    }
    if (arguments.size() >= 4 && arguments[1] == QStringLiteral("--close-child")) {
        return CloseChild(qEnvironmentVariable("ROBIK_BENCH_STORE"), arguments[2].toInt(),
                          arguments[3].toInt());
    }
    if (arguments.size() >= 2 && arguments[1] == QStringLiteral("--close")) {
        return CloseTimes(arguments.size() >= 3 ? arguments[2] : QStringLiteral("offscreen"), 5);
    }
    if (arguments.size() >= 2 && arguments[1] == QStringLiteral("--startup")) {
        return Startup(arguments.size() >= 3 ? arguments[2] : QStringLiteral("offscreen"), 11);
    }
    const int n = arguments.size() >= 2 ? arguments[1].toInt() : 100000;

    appSettings() = AppSettings{};
    CMainDlg window{QString()};
    window.show();
    RunEvents([&] { return window.isVisible(); });

    const double reference = BlockingQueuedRate(n, 5);
    const double fast = RunRate(window, QStringLiteral("FAST "), n, 5);
    const double slow = RunRate(window, QString(), n, 5);
    const double stopFast = StopLatency(window, QStringLiteral("FAST "), 3);
    const double stopSlow = StopLatency(window, QString(), 3);

    std::printf("n = %d operations per run, medians of 5 runs\n", n);
    std::printf("bare BlockingQueuedConnection: %10.0f calls/s\n", reference);
    std::printf("fast mode (FAST, no painting): %10.0f operations/s  (%.1f x reference)\n", fast,
                fast / reference);
    std::printf("slow mode (painting, no delay):%10.0f operations/s  (%.1f x reference)\n", slow,
                slow / reference);
    std::printf("stop honoured after:           %6.1f ms fast, %6.1f ms slow (medians of 3)\n",
                stopFast, stopSlow);
    window.reject();
    return 0;
}
