// The cost of one tween advance over many running tweens, and whether it allocates.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TweenManager.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counts every allocation so the benchmarks can report allocations per advance. GCC sees free() in the
// replaced delete meet memory from new and warns, not knowing both sides are ours.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Quiet {
    ww::Engine engine;
    Quiet() { engine.GetLog().SetStderr(false); }
};

void RunAdvance(benchmark::State& state, ww::TweenManager& tweens) {
    // The first advance starts every tween (sequences sort their timelines then); count from the second.
    tweens.Advance(ww::TweenClock::Scaled, kFrame);
    long before = g_allocations.load();
    for (auto _ : state)
        tweens.Advance(ww::TweenClock::Scaled, kFrame);
    state.counters["allocs/advance"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                          benchmark::Counter::kAvgIterations);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}

// Plain float tweens, endless so they keep running whatever the iteration count.
void BM_AdvanceFloatTweens(benchmark::State& state) {
    Quiet q;
    auto& tweens = q.engine.GetTweens();
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        tweens
            .To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f,
                0.5f + 0.001f * static_cast<float>(i % 500))
            .Easing(ww::Ease::InOutSine)
            .Repeat(-1, ww::RepeatMode::PingPong);
    }
    RunAdvance(state, tweens);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_AdvanceFloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Transform moves with game-object targets, as level mechanisms make them.
void BM_AdvanceTransformMoves(benchmark::State& state) {
    Quiet q;
    auto& tweens = q.engine.GetTweens();
    ww::Scene& scene = q.engine.CreateScene("Bench");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        ww::Node* go = scene.CreateObject("Mover");
        tweens.MoveLocal(go->GetTransform(), {1, 2, 0}, 1.0f).Repeat(-1, ww::RepeatMode::PingPong);
    }
    RunAdvance(state, tweens);
}
BENCHMARK(BM_AdvanceTransformMoves)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Sequences of ten nested tweens with a callback between each, looping.
void BM_AdvanceSequences(benchmark::State& state) {
    Quiet q;
    auto& tweens = q.engine.GetTweens();
    const int sequences = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(sequences) * 10, 0.0f);
    long calls = 0;
    for (int s = 0; s < sequences; ++s) {
        ww::SequenceRef seq = tweens.Sequence();
        for (int k = 0; k < 10; ++k) {
            float* v = &values[static_cast<size_t>(s * 10 + k)];
            seq.Then(tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.1f + 0.01f * k))
                .ThenCall([&calls] { ++calls; });
        }
        seq.Repeat(-1, s % 2 ? ww::RepeatMode::PingPong : ww::RepeatMode::Restart);
    }
    RunAdvance(state, tweens);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_AdvanceSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Making and finishing short tweens: the cost that does allocate.
void BM_CreateAndFinish(benchmark::State& state) {
    Quiet q;
    auto& tweens = q.engine.GetTweens();
    float v = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.01f);
        tweens.Advance(ww::TweenClock::Scaled, kFrame);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
