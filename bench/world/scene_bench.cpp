#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <random>

#include "base/appsettings.h"
#include "world/scenegraphics.h"

namespace {

enum class Room { EmptyDefault, RandomLargest, FullLargest };

void Build(CSceneGraphics& g, Room room) {
    AppSettings& settings = appSettings();
    settings = AppSettings{};
    if (room != Room::EmptyDefault) {
        settings.MaxX = 20;
        settings.MaxY = 20;
        settings.MaxZ = 26;
    }
    g.Init();
    std::mt19937 random(7);
    for (int x = 0; x < g.Width(); ++x) {
        for (int y = 0; y < g.Depth(); ++y) {
            int height = 0;
            if (room == Room::RandomLargest) {
                height = static_cast<int>(random() % 21);
            } else if (room == Room::FullLargest) {
                height = g.MaxHeight();
            }
            while (g.GetHeight(x, y) < height) {
                g.AddBrick(x, y);
            }
        }
    }
    // Robik in the middle, the cell in front low enough to step on and to take from.
    g.robotX = g.Width() / 2;
    g.robotY = g.Depth() / 2;
    // As in the window: a view keeps the changed areas, and the scene is painted.
    g.TrackChanges(true);
    g.SceneImage();
}

void BM_RedrawAll(benchmark::State& state) {
    CSceneGraphics g{appSettings()};
    Build(g, static_cast<Room>(state.range(0)));
    for (auto _ : state) {
        g.RedrawAll();
    }
}

// One Step there and back (two steps), painting on: each iteration is reported per step.
void BM_Step(benchmark::State& state) {
    CSceneGraphics g{appSettings()};
    Build(g, static_cast<Room>(state.range(0)));
    if (static_cast<Room>(state.range(0)) != Room::EmptyDefault) {
        // Level ground under Robik and in front, so that every step moves.
        const int h = g.GetHeight(g.robotX, g.robotY);
        while (g.GetHeight(g.robotX + 1, g.robotY) > h) {
            g.RemoveBrick(g.robotX + 1, g.robotY);
        }
        while (g.GetHeight(g.robotX + 1, g.robotY) < h) {
            g.AddBrick(g.robotX + 1, g.robotY);
        }
        g.RedrawAll();
    }
    for (auto _ : state) {
        g.Step();
        g.direction ^= 2;
        g.Step();
        g.direction ^= 2;
    }
    state.SetItemsProcessed(2 * state.iterations());
}

// The same steps in a room no view shows, as RobikRun and the class check run them: the rules
// alone.
void BM_StepUnwatched(benchmark::State& state) {
    AppSettings& settings = appSettings();
    settings = AppSettings{};
    CSceneGraphics g{appSettings()};
    g.Init();
    g.DrawingOff();
    g.robotX = g.Width() / 2;
    g.robotY = g.Depth() / 2;
    for (auto _ : state) {
        g.Step();
        g.direction ^= 2;
        g.Step();
        g.direction ^= 2;
    }
    state.SetItemsProcessed(2 * state.iterations());
}

// PutBrick then TakeBrick on the cell in front, painting on.
void BM_PutBrick(benchmark::State& state) {
    CSceneGraphics g{appSettings()};
    Build(g, static_cast<Room>(state.range(0)));
    g.RemoveBrick(g.FrontX(), g.FrontY());
    g.RedrawAll();
    for (auto _ : state) {
        g.PutBrick();
        g.TakeBrick();
    }
    state.SetItemsProcessed(2 * state.iterations());
}

void Rooms(benchmark::internal::Benchmark* b) {
    b->ArgName("room")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_RedrawAll)->Apply(Rooms);
BENCHMARK(BM_Step)->Apply(Rooms);
BENCHMARK(BM_StepUnwatched)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PutBrick)->Apply(Rooms);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
