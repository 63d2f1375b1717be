// The stored player texts are read afresh at every call (each menu refresh reads the unlock map several
// times), so their reading and writing must stay cheap: the full map of 48 sub levels, a long list, and
// the recovery of a damaged map.
#include <benchmark/benchmark.h>

#include "player/StoredJson.h"

namespace {

ww::StoredJson::UnlockMap FullMap() {
    ww::StoredJson::UnlockMap map;
    for (int sub = 1; sub <= 48; ++sub)
        map[(sub - 1) / 12 + 1][sub] = sub % 4;
    return map;
}

void BM_ReadUnlockMap(benchmark::State& state) {
    std::string text = ww::StoredJson::UnlockMapToJson(FullMap());
    for (auto _ : state)
        benchmark::DoNotOptimize(ww::StoredJson::ParseUnlockMap(text));
}
BENCHMARK(BM_ReadUnlockMap);

void BM_WriteUnlockMap(benchmark::State& state) {
    ww::StoredJson::UnlockMap map = FullMap();
    for (auto _ : state)
        benchmark::DoNotOptimize(ww::StoredJson::UnlockMapToJson(map));
}
BENCHMARK(BM_WriteUnlockMap);

void BM_ReadIntList(benchmark::State& state) {
    std::string text = "[";
    for (int i = 1; i <= 48; ++i)
        text += (i > 1 ? "," : "") + std::to_string(i);
    text += "]";
    for (auto _ : state)
        benchmark::DoNotOptimize(ww::StoredJson::ParseIntList(text));
}
BENCHMARK(BM_ReadIntList);

void BM_SalvageDamagedUnlockMap(benchmark::State& state) {
    std::string text = ww::StoredJson::UnlockMapToJson(FullMap());
    text.resize(text.size() - 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(ww::StoredJson::SalvageUnlockMap(text));
}
BENCHMARK(BM_SalvageDamagedUnlockMap);

}  // namespace

BENCHMARK_MAIN();
