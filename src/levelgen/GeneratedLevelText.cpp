#include "levelgen/GeneratedLevelText.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace ww {

std::string GeneratedLevelId(uint64_t seed, int difficulty) {
    return "gen-d" + std::to_string(difficulty) + "-" + std::to_string(seed);
}

std::string GeneratedLevelText(const GeneratedLevel& level) {
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (const PlannedTap& t : level.solution.taps) steps.push_back({{"name", t.name}, {"time", t.time}});
    nlohmann::ordered_json doc = {{"format", "wickwater-level"},
                                  {"version", 1},
                                  {"title", GeneratedLevelId(level.seed, level.difficulty)},
                                  {"backdrop", level.backdrop},
                                  {"limitTime", level.limitTime},
                                  {"fullStarRange", level.fullStarRange},
                                  {"solution", steps},
                                  {"level", nlohmann::ordered_json::parse(level.prefab)}};
    return doc.dump(1) + "\n";
}

std::string GeneratedLevelSummary(const GeneratedLevel& level) {
    char buf[320];
    if (!level.ok) {
        std::snprintf(buf, sizeof buf, "seed %llu d%d: FAILED after %d tries (%s), trials %ld",
                      static_cast<unsigned long long>(level.seed), level.difficulty, level.tries,
                      level.rejections.empty() ? "" : level.rejections.back().c_str(), level.trials);
        return buf;
    }
    std::snprintf(buf, sizeof buf,
                  "seed %llu d%d %s: ok, tries %d, pieces %d, decoys %d, taps %zu, %.2f s, jitter %.0f %%, window %.2f s, trials %ld",
                  static_cast<unsigned long long>(level.seed), level.difficulty, level.templateName.c_str(), level.tries,
                  level.pieces, level.decoys, level.solution.taps.size(), level.seconds, level.jitterRate * 100,
                  level.narrowestWindow, level.trials);
    return buf;
}

}  // namespace ww
