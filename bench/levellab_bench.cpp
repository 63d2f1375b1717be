// The level lab's trials: a plan played on a fresh copy of a level inside one running game
// (LabTrial/N, level N's hint) against the same trial in a game started for it (FreshGameTrial/N), the
// way each replay was played before the lab. "trials/s" (of wall time) is the figure.
#include <benchmark/benchmark.h>

#include "level/MainLevelCopy.h"
#include "levellab/LevelLab.h"

namespace {

ww::LevelLabOptions Options() {
    ww::LevelLabOptions o;
    o.app.assetRoot = WW_PACKAGE_DIR;
    return o;
}

// Opens level `id` in the lab and reads its hint; null (the benchmark skipped) when it cannot.
std::optional<ww::TapPlan> OpenWithHint(ww::LevelLab& lab, int id, benchmark::State& state) {
    std::string error;
    auto hint = lab.Open(id, error) ? lab.Hint(error) : std::nullopt;
    if (!hint) state.SkipWithError(error.c_str());
    return hint;
}

void LabTrial(benchmark::State& state) {
    ww::LevelLab lab(Options());
    auto hint = OpenWithHint(lab, static_cast<int>(state.range(0)), state);
    if (!hint) return;
    for (auto _ : state) benchmark::DoNotOptimize(lab.Play(*hint).won);
    state.counters["trials/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(LabTrial)->ArgName("level")->Arg(1)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();

void FreshGameTrial(benchmark::State& state) {
    for (auto _ : state) {
        ww::LevelLab lab(Options());
        auto hint = OpenWithHint(lab, static_cast<int>(state.range(0)), state);
        if (!hint) return;
        benchmark::DoNotOptimize(lab.Play(*hint).won);
    }
    state.counters["trials/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(FreshGameTrial)->ArgName("level")->Arg(1)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();

// A level that is not a main level opened and played once, as a generator does with each new layout:
// two copies of main level N taken in turn, so every iteration enters another level.
void CustomOpenAndTrial(benchmark::State& state) {
    ww::LevelLab lab(Options());
    std::string error;
    ww::CustomLevel level[2];
    if (lab.Levels(error).empty() || !ww::MainLevelCopy::Make(static_cast<int>(state.range(0)), level[0], error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    level[1] = level[0];
    level[0].id = "a";
    level[1].id = "b";
    ww::TapPlan plan;
    for (const ww::HintStep& s : level[0].solution) plan.taps.push_back({s.name, s.time});
    int i = 0;
    for (auto _ : state) {
        if (!lab.Open(level[i++ % 2], error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(lab.Play(plan).won);
    }
    state.counters["levels/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(CustomOpenAndTrial)->ArgName("level")->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
