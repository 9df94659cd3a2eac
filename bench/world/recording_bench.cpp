// The replay of a run: a real program of a million room operations recorded on a real room
// (tests/data/world/sample.rrm, 8 x 8 x 10 with stacks and wall blocks) and on the largest room
// (20 x 20 x 20 with random stacks). Reported:
//   BM_Run         the run's time with and without its recording (interpreter, rules, record)
//   BM_SeekRules   one move of the timeline to a random point, the room rebuilt without a picture
//   BM_SeekShown   the same into a room with its picture, repainted whole, as the window shows it
// and, as counters, the recording's bytes (its own count and the process's resident growth).
// Run with --benchmark_repetitions=N --benchmark_report_aggregates_only=true for medians.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "base/appsettings.h"
#include "lang/host.h"
#include "lang/interpreter.h"
#include "lang/keywords.h"
#include "lang/runtexts.h"
#include "run/recordedrun.h"
#include "run/worldrequest.h"
#include "world/files/roomfile.h"
#include "world/graphics.h"
#include "world/roomdata.h"
#include "world/scenegraphics.h"

namespace {

// Walks on where it is free and turns where it is not; takes a brick ahead or puts one there.
const std::string kProgram =
    "PROCEDURE WALK BEGIN IF IS FREE THEN STEP ELSE RIGHT *IF "
    "IF IS BRICK THEN GET ELSE PUT *IF END ";
const std::string kCommand = "REPEAT 500000 TIMES WALK *REPEAT ";

enum class Room { Sample, Largest };

RoomData StartRoom(Room room) {
    if (room == Room::Sample) {
        const FileResult<RoomData> loaded =
            LoadRoomFile(QStringLiteral(ROBIK_SOURCE_DIR "/tests/data/world/sample.rrm"));
        if (loaded) {
            return *loaded;
        }
        std::fprintf(stderr, "sample.rrm could not be read\n");
        std::exit(1);
    }
    RoomData data;
    data.width = 20;
    data.depth = 20;
    data.height = 20;
    std::mt19937 random(7);
    for (int i = 0; i < 400; ++i) {
        data.cells.push_back({0, static_cast<int>(random() % 6), 0});
    }
    data.robotX = 10;
    data.robotY = 10;
    return data;
}

// The room of `data` in `graphics`, which reads the process's settings.
void Build(CGraphics& graphics, const RoomData& data) {
    ApplyRoom(graphics, data, appSettings());
}

class RecordingHost : public InterpreterHost {
  public:
    RecordingHost(CGraphics& room, RecordedRun* run) : room_(room), run_(run) {}
    int SendToHost(int code, const char* /*place*/) override {
        if (code < 0) {
            return 0;
        }
        if (code == kHostAskContinue) {
            return 0;
        }
        if (run_ != nullptr) {
            run_->Record(code, interpreter->Cursor(), room_);
        }
        return PerformWorldRequest(room_, code).value_or(1);
    }
    const CInterpreter* interpreter = nullptr;

  private:
    CGraphics& room_;
    RecordedRun* run_;
};

void RunProgram(CGraphics& room, RecordedRun* run) {
    const RunTexts texts = PrepareRunTexts(kProgram, BuiltinKeywordTable());
    RecordingHost host(room, run);
    CInterpreter interpreter(texts.keywords);
    host.interpreter = &interpreter;
    interpreter.SetHost(&host);
    if (run != nullptr) {
        run->Start(room, kProgram, kCommand);
    }
    interpreter.LoadProgram(kProgram.c_str() + texts.programStart);
    interpreter.ExecuteBlock(kCommand.c_str(), nullptr, kBlockLow, kBlockHigh);
    if (run != nullptr) {
        run->Finish();
    }
}

long ResidentBytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * 4096;
}

// One recorded run per room, made once.
struct Recorded {
    RoomData start;
    std::unique_ptr<RecordedRun> run;
    long residentGrowth = 0;
};

Recorded& RecordedFor(Room room) {
    static Recorded recorded[2];
    Recorded& r = recorded[static_cast<int>(room)];
    if (r.run == nullptr) {
        r.start = StartRoom(room);
        CGraphics graphics{appSettings()};
        Build(graphics, r.start);
        const long before = ResidentBytes();
        r.run = std::make_unique<RecordedRun>();
        RunProgram(graphics, r.run.get());
        r.residentGrowth = ResidentBytes() - before;
    }
    return r;
}

void BM_Run(benchmark::State& state) {
    const RoomData start = StartRoom(static_cast<Room>(state.range(0)));
    const bool recorded = state.range(1) != 0;
    RecordedRun run;
    CGraphics graphics{appSettings()};
    for (auto _ : state) {
        state.PauseTiming();
        Build(graphics, start);
        state.ResumeTiming();
        RunProgram(graphics, recorded ? &run : nullptr);
    }
    state.counters["operations"] = static_cast<double>(graphics.counter);
}

void BM_SeekRules(benchmark::State& state) {
    Recorded& r = RecordedFor(static_cast<Room>(state.range(0)));
    RoomRecording& rooms = r.run->Rooms();
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> position(0, rooms.LastPosition());
    for (auto _ : state) {
        benchmark::DoNotOptimize(rooms.StateAt(position(random)));
    }
    state.counters["operations"] = static_cast<double>(rooms.LastPosition());
    state.counters["recording_MB"] = static_cast<double>(rooms.MemoryBytes()) / (1 << 20);
    state.counters["resident_growth_MB"] = static_cast<double>(r.residentGrowth) / (1 << 20);
}

void BM_SeekShown(benchmark::State& state) {
    Recorded& r = RecordedFor(static_cast<Room>(state.range(0)));
    RoomRecording& rooms = r.run->Rooms();
    CSceneGraphics shown{appSettings()};
    Build(shown, r.start);
    shown.TrackChanges(true);
    shown.SceneImage();
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> position(0, rooms.LastPosition());
    for (auto _ : state) {
        RestoreSnapshot(shown, rooms.StateAt(position(random)));
        benchmark::DoNotOptimize(shown.TakeDirtyRect());
    }
}

}  // namespace

BENCHMARK(BM_Run)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"room", "recorded"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_SeekRules)->Arg(0)->Arg(1)->ArgName("room")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekShown)->Arg(0)->Arg(1)->ArgName("room")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
