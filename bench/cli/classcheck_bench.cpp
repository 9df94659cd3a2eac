// A class check as a teacher runs it: 30 programs by 10 cases of about 1,000 world operations
// each, from reading the task to the table, on every core. Its counters: the whole check
// (class_ms), the time each case took on its thread (per_case_ms: the wall time times the
// threads, over the cases), the same case run alone as RobikRun runs it without its process
// start (single_ms), and their ratio; and one case run alone by the class check (alone_ms), with
// the ratio of per_case_ms to it (ratio_alone), which shows what running side by side costs. The
// processor time of the main thread (main_cpu_ms: what no other thread can take over) and of the
// whole process (all_cpu_ms) tell the same on a machine that other work keeps busy, where the wall
// times of many threads say more about the machine than about the check.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/appsettings.h"
#include "base/filewriter.h"
#include "check/caserun.h"
#include "check/taskfile.h"
#include "cli/classcheck.h"
#include "cli/classrun.h"
#include "cli/robikrun.h"
#include "cli/submissions.h"
#include "run/runthread.h"
#include "run/threadclock.h"

namespace {

constexpr int kPrograms = 30;
constexpr int kCases = 10;

// A room of the given width and depth with a few bricks and walls on its first row.
std::string Room(int width, int depth) {
    std::string text = "[ROOM]\nFileVersion=1\nWidth=" + std::to_string(width) +
                       "\nDepth=" + std::to_string(depth) +
                       "\nHeight=10\nRobikPosX=0\nRobikPosY=0\nRobikDir=0\n";
    for (int y = 0; y < depth; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            // Appended, not "," + ...: GCC 12 at -O3 wrongly flags that with -Wrestrict.
            row.append(x ? "," : "")
                .append(std::to_string(y == 0 && x == width - 1))
                .append(",")
                .append(std::to_string((x + y) % 3 == 0))
                .append(",0,0");
        }
        text += "YLine" + std::to_string(y) + '=' + row + '\n';
    }
    return text;
}

// Program i: 125 rounds of 8 world operations (1,000; marks count), in one of three shapes.
std::string Program(int i) {
    static const char* const kBodies[] = {
        "PUT GET LEFT STEP RIGHT STEP LEFT LEFT",
        "IF IS FREE THEN STEP ELSE LEFT *IF PUT LEFT LEFT GET RIGHT RIGHT STEP",
        "CHECK UNCHECK WHILE IS WALL DO LEFT *WHILE STEP PUT GET RIGHT LEFT RIGHT",
    };
    return "PROCEDURE solve\nBEGIN\n  REPEAT 125 TIMES " + std::string(kBodies[i % 3]) +
           " *REPEAT\nEND\nPROCEDURE unused" + std::to_string(i) + " BEGIN LEFT END\n";
}

class ClassFolder {
  public:
    ClassFolder() {
        std::string task = "[Task]\nTitle=bench\nCommand=solve\nMaxSteps=100000\n";
        for (int c = 1; c <= kCases; ++c) {
            const std::string room = "room" + std::to_string(c) + ".rrm";
            Write(room, Room(6 + c % 5, 5 + c % 4));
            task += "[Case" + std::to_string(c) + "]\nRoom=" + room + "\nExpected=" + room + '\n';
        }
        Write("task.ini", task);
        QDir(folder_.path()).mkdir(QStringLiteral("class"));
        for (int p = 0; p < kPrograms; ++p) {
            Write("class/p" + std::to_string(100 + p) + ".rpr", Program(p));
        }
    }
    QString Path(const std::string& name) const {
        return folder_.filePath(QString::fromStdString(name));
    }

  private:
    void Write(const std::string& name, const std::string& bytes) {
        if (!WriteFileBytes(Path(name), bytes)) {
            std::abort();
        }
    }
    QTemporaryDir folder_;
};

// The check of the whole class as RobikRun asks for it, with the details.
ClassCheckRequest Request(const ClassFolder& folder, int jobs) {
    ClassCheckRequest request;
    request.taskFile = folder.Path("task.ini");
    request.programs = {QFile::encodeName(folder.Path("class")).toStdString()};
    request.jobs = jobs;
    request.details = true;
    return request;
}

// The settings every room of the check starts from, as RobikRun's class check sets them.
AppSettings CheckSettings(const Task& task) {
    AppSettings settings;
    settings.MaxJump = task.climb + 1;
    return settings;
}

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// One case as RobikRun runs it: the files read, the run, the comparison.
double SingleRunSeconds(const ClassFolder& folder) {
    RunOptions options;
    options.commandText = "solve";
    options.roomFile = folder.Path("room1.rrm");
    options.expectFile = folder.Path("room1.rrm");
    options.programFile = folder.Path("class/p100.rpr");
    options.maxSteps = 100000;
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        std::ostringstream out;
        std::ostringstream err;
        const auto start = std::chrono::steady_clock::now();
        RunRobik(options, out, err);
        times.push_back(Seconds(std::chrono::steady_clock::now() - start));
    }
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return times[10];
}

std::filesystem::path NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// One case of one program through the class check, on one thread.
double AloneSeconds(const ClassFolder& folder) {
    LoadedTask loaded = LoadTask(folder.Path("task.ini"), QString());
    if (!loaded.task) {
        std::abort();
    }
    loaded.task->cases.resize(1);
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        std::vector<ClassProgram> programs =
            CollectPrograms({NativePath(folder.Path("class/p100.rpr"))}).programs;
        // Read before the clock starts, so that the run alone is timed.
        ReadUnreadProgram(programs.front(), *loaded.task);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(
            RunClass(*loaded.task, std::move(programs), 1, CheckSettings(*loaded.task)));
        times.push_back(Seconds(std::chrono::steady_clock::now() - start));
    }
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return times[10];
}

void BM_ClassCheck(benchmark::State& state) {
    const ClassFolder folder;
    const double single = SingleRunSeconds(folder);
    const double alone = AloneSeconds(folder);
    // Argument 0 means one thread a core, as RobikRun chooses by default.
    const int jobs =
        state.range(0) > 0 ? static_cast<int>(state.range(0)) : QThread::idealThreadCount();
    double seconds = 0;
    double mainCpu = 0;
    double allCpu = 0;
    for (auto _ : state) {
        const std::chrono::nanoseconds mainStart = ThreadCpuTime();
        const std::clock_t allStart = std::clock();
        const auto start = std::chrono::steady_clock::now();
        const ClassCheck check = CheckClass(Request(folder, jobs));
        const double elapsed = Seconds(std::chrono::steady_clock::now() - start);
        if (check.table.empty()) {
            state.SkipWithError("the check made no table");
            return;
        }
        allCpu += static_cast<double>(std::clock() - allStart) / CLOCKS_PER_SEC;
        mainCpu += Seconds(ThreadCpuTime() - mainStart);
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    const double perCase =
        seconds / static_cast<double>(state.iterations()) * jobs / (kPrograms * kCases);
    state.counters["jobs"] = jobs;
    state.counters["class_ms"] = seconds / static_cast<double>(state.iterations()) * 1e3;
    state.counters["per_case_ms"] = perCase * 1e3;
    state.counters["single_ms"] = single * 1e3;
    state.counters["ratio"] = perCase / single;
    state.counters["alone_ms"] = alone * 1e3;
    state.counters["ratio_alone"] = perCase / alone;
    state.counters["main_cpu_ms"] = mainCpu / static_cast<double>(state.iterations()) * 1e3;
    state.counters["all_cpu_ms"] = allCpu / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(BM_ClassCheck)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One whole check, from reading the task to the table, on `jobs` threads.
double ClassCheckSeconds(const ClassFolder& folder, int jobs) {
    const auto start = std::chrono::steady_clock::now();
    const ClassCheck check = CheckClass(Request(folder, jobs));
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    if (check.table.empty()) {
        std::abort();
    }
    return seconds;
}

// `count` whole checks on one thread each, all at once, sharing nothing but the files.
double ChecksApartSeconds(const ClassFolder& folder, int count) {
    const auto start = std::chrono::steady_clock::now();
    DoOnRunThreads(count, [&] { ClassCheckSeconds(folder, 1); });
    return Seconds(std::chrono::steady_clock::now() - start);
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Arithmetic that nothing can skip: `rounds` steps of a xorshift.
std::uint64_t Arithmetic(std::uint64_t rounds, std::uint64_t seed) {
    for (std::uint64_t i = 0; i < rounds; ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
    }
    return seed;
}

// `jobs` of `rounds` each, taken one by one from a counter as the check takes its cases, on
// `threads` threads started as the check starts them.
double ArithmeticSeconds(int threads, std::size_t jobs, std::uint64_t rounds) {
    const auto start = std::chrono::steady_clock::now();
    std::atomic<std::size_t> next{0};
    std::atomic<std::uint64_t> sum{0};
    DoOnRunThreads(threads, [&] {
        std::uint64_t mine = 0;
        while (next.fetch_add(1, std::memory_order_relaxed) < jobs) {
            mine += Arithmetic(rounds, mine + 1);
        }
        sum.fetch_add(mine, std::memory_order_relaxed);
    });
    benchmark::DoNotOptimize(sum.load());
    return Seconds(std::chrono::steady_clock::now() - start);
}

// The check on one thread and on one thread a core, one after the other in every iteration, so
// that a machine other work slows down slows both alike: speed_up is the ratio of their medians.
// Beside it, what this machine allows at best for work of that size: the processor time of the
// one-thread check in as many jobs of plain arithmetic, with nothing serial before or after them,
// on the same threads (floor_speed_up); and as many whole one-thread checks at once as there are
// threads, each its own, against one of them alone (apart_speed_up), which shows what the cores
// lose to each other when every one of them reads and writes memory.
void BM_ClassCheckSpeedUp(benchmark::State& state) {
    const ClassFolder folder;
    const int jobs = QThread::idealThreadCount();
    constexpr std::size_t kJobs = kPrograms * kCases;
    // Rounds of arithmetic that take as long on one thread as one case of the check.
    std::vector<double> calibration;
    for (int i = 0; i < 9; ++i) {
        calibration.push_back(ClassCheckSeconds(folder, 1));
    }
    constexpr std::uint64_t kTrialRounds = 1u << 22;
    std::vector<double> trial;
    for (int i = 0; i < 9; ++i) {
        trial.push_back(ArithmeticSeconds(1, 1, kTrialRounds));
    }
    const auto rounds = static_cast<std::uint64_t>(Median(calibration) / kJobs / Median(trial) *
                                                   static_cast<double>(kTrialRounds));
    std::vector<double> one, all, floorOne, floorAll, apart;
    for (auto _ : state) {
        one.push_back(ClassCheckSeconds(folder, 1));
        all.push_back(ClassCheckSeconds(folder, jobs));
        floorOne.push_back(ArithmeticSeconds(1, kJobs, rounds));
        floorAll.push_back(ArithmeticSeconds(jobs, kJobs, rounds));
        apart.push_back(ChecksApartSeconds(folder, jobs));
        state.SetIterationTime(all.back());
    }
    state.counters["jobs"] = jobs;
    state.counters["one_ms"] = Median(one) * 1e3;
    state.counters["all_ms"] = Median(all) * 1e3;
    state.counters["speed_up"] = Median(one) / Median(all);
    state.counters["floor_one_ms"] = Median(floorOne) * 1e3;
    state.counters["floor_all_ms"] = Median(floorAll) * 1e3;
    state.counters["floor_speed_up"] = Median(floorOne) / Median(floorAll);
    state.counters["apart_ms"] = Median(apart) * 1e3;
    state.counters["apart_speed_up"] = jobs * Median(one) / Median(apart);
}
BENCHMARK(BM_ClassCheckSpeedUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(31);

// One case run to the default word limit, as an endless loop of a class ends: with no world
// operation (argument 0) and with a turn every third word (argument 1). Its counters: the
// case's wall time (case_ms), its thread's processor time (cpu_ms), what the time limit's
// safety net measures, and the words a second.
void BM_CaseToTheDefaultWordLimit(benchmark::State& state) {
    static const char* const kPrograms[] = {
        "PROCEDURE go BEGIN WHILE IS TRUE DO *WHILE END\n",
        "PROCEDURE go BEGIN REPEAT 2000000000 TIMES LEFT *REPEAT END\n",
    };
    QTemporaryDir folder;
    const QString room = folder.filePath(QStringLiteral("room.rrm"));
    const QString task = folder.filePath(QStringLiteral("task.ini"));
    const QString program = folder.filePath(QStringLiteral("go.rpr"));
    if (!WriteFileBytes(room, Room(8, 8)) ||
        !WriteFileBytes(task, "[Task]\nCommand=go\n[Case1]\nRoom=room.rrm\nExpected=room.rrm\n") ||
        !WriteFileBytes(program, kPrograms[state.range(0)])) {
        state.SkipWithError("the files cannot be written");
        return;
    }
    const LoadedTask loaded = LoadTask(task, QString());
    if (!loaded.task) {
        state.SkipWithError("the task cannot be read");
        return;
    }
    const ClassProgram learner = ReadClassProgram(program, program, *loaded.task);
    const AppSettings settings = CheckSettings(*loaded.task);
    CheckRoom expected(settings);
    expected.Build(loaded.task->cases[0].expected);
    double cpu = 0;
    for (auto _ : state) {
        const std::chrono::nanoseconds start = ThreadCpuTime();
        const CaseResult result =
            RunCase(*loaded.task, loaded.task->cases[0], expected.graphics, learner, settings);
        cpu += std::chrono::duration<double>(ThreadCpuTime() - start).count();
        if (result.outcome != CaseOutcome::StoppedByWords) {
            state.SkipWithError("the case did not end at the word limit");
            return;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu / iterations * 1e3;
    state.counters["words_per_s"] = static_cast<double>(kDefaultMaxWords) * iterations / cpu;
}
BENCHMARK(BM_CaseToTheDefaultWordLimit)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // As RobikRun: no platform plugin, the built-in texts.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
