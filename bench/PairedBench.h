// Runs benchmarks in pairs: one of ours against a plain program doing the same work (SDL or Box2D
// alone). Repetitions of all benchmarks are interleaved in random order, so that both sides of a pair see
// the same machine, and each side's median is compared. The ratios are printed after the table.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ww::bench {

struct Pair {
    const char* ours;   // benchmark name
    const char* plain;  // the plain program's benchmark name
    double goal;        // the most ours may take, as a multiple of plain
};

class PairReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> ms;  // real time per iteration of each repetition
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                ms[r.run_name.function_name].push_back(r.GetAdjustedRealTime() *
                                                       benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                                                       benchmark::GetTimeUnitMultiplier(r.time_unit));
    }
    double Median(const std::string& name) const {
        auto it = ms.find(name);
        if (it == ms.end() || it->second.empty()) return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        size_t n = v.size();
        return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }
};

// Call from main instead of RunSpecifiedBenchmarks. Prints one line per pair and returns 0.
inline int RunPairs(int argc, char** argv, const std::vector<Pair>& pairs) {
    // Interleaving is the point of the pairing; a caller may still turn it off on the command line.
    std::vector<char*> args(argv, argv + argc);
    bool given = false;
    for (int i = 1; i < argc; ++i)
        given |= std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!given) args.insert(args.begin() + 1, interleave);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Pair& p : pairs) {
        double ours = reporter.Median(p.ours), plain = reporter.Median(p.plain);
        if (ours <= 0 || plain <= 0) continue;
        double ratio = ours / plain;
        std::printf("median of interleaved runs: %s %.3f ms, %s %.3f ms: ratio %.3f (goal at most %.2f: %s)\n",
                    p.plain, plain, p.ours, ours, ratio, p.goal, ratio <= p.goal ? "met" : "missed");
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace ww::bench
