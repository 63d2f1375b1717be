// Main level 1's busiest levels simulated on a bare engine with the game's components, nothing drawn: the
// "xRealTime" counter is seconds of play per second of wall time (goal: at least 500). Level 1-8 holds the
// most bodies (the ragdoll, a balloon on its string, a sticky ball, a wheel of billboards and a key), 1-10 a
// rope, 1-12 the catapult's hinge and spring with a turning paddle.
#include <benchmark/benchmark.h>

#include <string>

#include "app/GameLaunch.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefabLibrary.h"
#include "engine/Scene.h"
#include "uikit/UIComponents.h"

namespace {

void LevelSecond(benchmark::State& state) {
    const std::string path = "Prefabs/Entity/Levels/Level_" + std::to_string(state.range(0)) + ".prefab";
    ww::EngineConfig config;
    config.assetRoot = WW_PACKAGE_DIR;
    ww::Engine engine(config);
    engine.GetLog().SetStderr(false);
    ww::RegisterUIComponents(engine.GetRegistry());  // the tip boards write with world text
    ww::GameLaunch::RegisterComponents(engine.GetRegistry());
    ww::Scene& scene = engine.CreateScene("Level");
    if (!engine.GetPrefabs().Instantiate(path, scene)) {
        state.SkipWithError("the level did not build");
        return;
    }
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);  // past the first fall
    for (auto _ : state)
        for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    state.counters["xRealTime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(LevelSecond)->ArgName("level")->Arg(8)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
