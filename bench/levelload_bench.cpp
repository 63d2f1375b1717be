// Frames a player sits through from the tap on a level to its first playable frame, headless with the
// software renderer at 540 x 960 and 1080 x 2400: the game starts, reaches the menu and settles, then a
// level is started as the menu does, and every frame up to the first one in which the level is loaded
// and its HUD shows (that frame included) is timed. The goal is no frame over 16.7 ms at 540 x 960 and
// 33 ms at 1080 x 2400. Run it with the other cores busy to see what a loaded machine gives.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "GameRun.h"
#include "engine/Engine.h"
#include "framework/Framework.h"
#include "framework/ProcedureMachine.h"
#include "level/GameProcedure.h"
#include "level/LevelStart.h"
#include "shell/GameApp.h"

namespace {

namespace fs = std::filesystem;
using ww::bench::Clock;
using ww::bench::Ms;

// Args: screen width, height, main level, sub level.
void BM_TapToPlayable(benchmark::State& state) {
    fs::path data = fs::temp_directory_path() / "ww-bench-levelload";
    const int mainLv = static_cast<int>(state.range(2)), subLv = static_cast<int>(state.range(3));
    double worst = 0;
    int frames = 0, worstAt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ww::AppOptions options = ww::bench::HeadlessGame(data);
        options.width = static_cast<int>(state.range(0));
        options.height = static_cast<int>(state.range(1));
        options.drawFrames = true;
        ww::GameApp app(options);
        if (!app.Start()) {
            state.SkipWithError("the game did not start");
            return;
        }
        auto step = [&app] {
            auto t0 = Clock::now();
            app.Step(1.0f / 60);
            app.GetEngine().GetInput().BeginFrame();
            return Ms(Clock::now() - t0);
        };
        ww::ProcedureMachine& procedures = app.GetFramework().GetProcedure();
        int menuFrames = 0;
        for (int i = 0; i < 60 * 30 && menuFrames < 60; ++i) {
            step();
            if (procedures.CurrentName() == "MainMenuProcedure") ++menuFrames;
        }
        std::string error;
        if (menuFrames < 60 || !ww::LevelStart::Play(mainLv, subLv, error)) {
            state.SkipWithError(("no level to start: " + error).c_str());
            return;
        }
        state.ResumeTiming();
        worst = 0;
        frames = 0;
        bool playable = false;
        while (!playable && frames < 60 * 10) {
            double ms = step();
            if (ms > worst) worst = ms, worstAt = frames;
            ++frames;
            auto* game = dynamic_cast<ww::GameProcedure*>(procedures.Current());
            playable = game && game->IsLoadedLevel() && game->HUD();
        }
        state.PauseTiming();
        if (!playable) state.SkipWithError("the level never became playable");
        state.ResumeTiming();
    }
    fs::remove_all(data);
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_at"] = worstAt;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_TapToPlayable)
    ->ArgNames({"w", "h", "main", "sub"})
    ->Args({540, 960, 1, 1})
    ->Args({540, 960, 2, 6})
    ->Args({540, 960, 4, 12})
    ->Args({1080, 2400, 1, 1})
    ->Args({1080, 2400, 2, 6})
    ->Args({1080, 2400, 4, 12})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
