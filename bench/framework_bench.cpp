// Framework paths that run every frame: queued event dispatch with pooled arguments, immediate events
// with many handlers, and typed variable reads.
#include <benchmark/benchmark.h>

#include "framework/EventService.h"
#include "framework/Variable.h"

namespace {

// Measures two ways through the event service and one through the variable store, with set-up kept
// outside the timed loops. Both event benchmarks subscribe handlers first, then acquire an
// argument object, fill it and hand it over: Fire leaves the handler calls to Dispatch, FireNow
// needs no such call. Results are summed and passed to DoNotOptimize so that the work is not
// removed.
struct TickArgs : ww::GameEventArgs {
    WW_EVENT_ARGS(TickArgs)
    int value = 0;
    void Clear() override { value = 0; }
};

// 1,000 queued events a frame, each to 4 handlers.
void BM_QueuedDispatch(benchmark::State& state) {
    ww::ReferencePool pool;
    ww::EventService events(pool);
    long sum = 0;
    for (int h = 0; h < 4; ++h)
        events.Subscribe<TickArgs>([&sum](const void*, const TickArgs& e) { sum += e.value; });
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // With n = 1000 and 4 handlers, one iteration adds 4 * (0 + ... + 999) = 1,998,000 to sum.
        for (int i = 0; i < n; ++i) {
            auto* a = events.Acquire<TickArgs>();
            a->value = i;
            events.Fire(nullptr, a);
        }
        events.Dispatch();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_QueuedDispatch)->Arg(1000);

void BM_FireNowManyHandlers(benchmark::State& state) {
    ww::ReferencePool pool;
    ww::EventService events(pool);
    long sum = 0;
    for (int h = 0; h < state.range(0); ++h)
        events.Subscribe<TickArgs>([&sum](const void*, const TickArgs& e) { sum += e.value; });
    for (auto _ : state) {
        auto* a = events.Acquire<TickArgs>();
        a->value = 1;
        events.FireNow(nullptr, a);
    }
    benchmark::DoNotOptimize(sum);
    // An item is one event, not one handler call: with 64 handlers an item covers 64 calls.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FireNowManyHandlers)->Arg(1)->Arg(64);

void BM_VariableReads(benchmark::State& state) {
    ww::VariableStore store;
    for (int i = 0; i < 64; ++i) store.SetInt("UserData.Key" + std::to_string(i), i);
    long sum = 0;
    for (auto _ : state) sum += store.GetInt("UserData.Key42");
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_VariableReads);

}  // namespace

BENCHMARK_MAIN();
