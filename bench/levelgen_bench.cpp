// Generating one level of each difficulty (GenerateOne/D): every iteration makes the level of the next
// seed (1, 2, 3 ...) in one running lab, with the full set of quality trials, as the day's puzzle is
// made. Besides the mean time, the counters give the median and the worst of the seeds played and the
// layouts tried per level. WW_LEVELGEN_SEEDS sets the number of seeds (default 20; 100 for the figures
// in docs/levels.md). Run it on one core: `taskset -c 0 build/bench/levelgen-bench`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "levelgen/LabJudge.h"

namespace {

int Seeds() {
    const char* env = std::getenv("WW_LEVELGEN_SEEDS");
    const int n = env ? std::atoi(env) : 20;
    return n > 0 ? n : 20;
}

void GenerateOne(benchmark::State& state) {
    ww::LevelLabOptions o;
    o.app.assetRoot = WW_PACKAGE_DIR;
    ww::LabJudge judge(o);
    const int difficulty = static_cast<int>(state.range(0));
    std::vector<double> ms;
    double tries = 0;
    int failed = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ww::GeneratedLevel level = ww::GenerateLevel(seed++, difficulty, judge);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        tries += level.tries;
        failed += level.ok ? 0 : 1;
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
        state.counters["tries"] = tries / static_cast<double>(ms.size());
        state.counters["failed"] = failed;
    }
}
BENCHMARK(GenerateOne)->ArgName("difficulty")->DenseRange(1, 4)->Iterations(Seeds())->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
