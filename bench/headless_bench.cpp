// Headless play of the physics sandbox through the whole game shell, as the bot runs it: frames drawn on
// demand only (nothing drawn) against every frame drawn on the software renderer. The "xRealTime" counter
// is seconds of game played per second of wall time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "shell/GameApp.h"

namespace {

void SandboxSecond(benchmark::State& state) {
    ww::AppOptions options;
    options.headless = true;
    options.drawFrames = state.range(0) != 0;
    options.assetRoot = WW_PACKAGE_DIR;
    options.seed = 1;
    options.seedSet = true;
    options.host = "off-android";
    std::filesystem::path data = std::filesystem::temp_directory_path() / "wickwater-headless-bench";
    options.dataDir = data.string();
    {
        ww::GameApp app(options);
        if (!app.Start() || !app.OpenScene("Scene/Sandbox.json")) {
            state.SkipWithError("the sandbox did not open");
            return;
        }
        for (int i = 0; i < 60; ++i) app.Step(1.0f / 60);  // past the first fall
        for (auto _ : state)
            for (int i = 0; i < 60; ++i) app.Step(1.0f / 60);
        state.counters["xRealTime"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(SandboxSecond)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
