// Frames a player sits through from launch to the main menu, headless at 540 x 960 with the software
// renderer: the first frame (the loading view), the longest frame of the whole way, and the frame that
// changes to the menu scene. The goal for every frame of the way is at most 16.7 ms (one frame at 60 Hz),
// with the other cores busy.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "GameRun.h"
#include "engine/Engine.h"
#include "framework/Framework.h"
#include "framework/ProcedureMachine.h"
#include "shell/GameApp.h"

namespace {

namespace fs = std::filesystem;
using ww::bench::Clock;
using ww::bench::Ms;

void BM_LaunchToMenu(benchmark::State& state) {
    fs::path data = fs::temp_directory_path() / "ww-bench-startup";
    double first = 0, longest = 0, change = 0;
    int frames = 0, longestAt = 0;
    for (auto _ : state) {
        ww::AppOptions options = ww::bench::HeadlessGame(data);
        auto started = Clock::now();
        ww::GameApp app(options);
        if (!app.Start()) {
            state.SkipWithError("the game did not start");
            return;
        }
        ww::ProcedureMachine& procedures = app.GetFramework().GetProcedure();
        longest = change = 0;
        frames = 0;
        bool inMenu = false;
        // Up to the menu, then a second more: the menu's first frames count too.
        for (int menuFrames = 0; menuFrames < 60 && frames < 60 * 30; ++frames) {
            std::string before(procedures.CurrentName());
            auto t0 = Clock::now();
            app.Step(1.0f / 60);
            app.GetEngine().GetInput().BeginFrame();
            double ms = Ms(Clock::now() - t0);
            if (frames == 0) first = Ms(Clock::now() - started);
            if (ms > longest) longest = ms, longestAt = frames;
            std::string after(procedures.CurrentName());
            bool nowInMenu = after == "MainMenuProcedure";
            // The frames that unload the loading scene, load the menu's and enter it.
            if (before == "ChangeSceneProcedure" || after == "ChangeSceneProcedure" || (nowInMenu && !inMenu))
                change = std::max(change, ms);
            inMenu = nowInMenu;
            if (inMenu) ++menuFrames;
        }
        if (!inMenu) state.SkipWithError("the menu never came");
    }
    fs::remove_all(data);
    state.counters["first_frame_ms"] = first;  // from making the app to the end of its first frame
    state.counters["longest_frame_ms"] = longest;
    state.counters["menu_change_frame_ms"] = change;
    state.counters["frames"] = frames;
    state.counters["longest_frame_at"] = longestAt;
}
BENCHMARK(BM_LaunchToMenu)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
