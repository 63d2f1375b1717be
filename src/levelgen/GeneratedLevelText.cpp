/*
 * Both functions only read the finished level: one converts it to a custom level and has it
 * serialised, the other formats its counters into a fixed buffer.
 */
#include "levelgen/GeneratedLevelText.h"

#include <cstdio>

#include "level/LevelFile.h"

namespace ww {

std::string GeneratedLevelText(const GeneratedLevel& level) { return LevelFile::Write(level.Custom()); }

std::string GeneratedLevelSummary(const GeneratedLevel& level) {
    char buf[320];
    if (!level.ok) {
        // Only the last rejection is printed, the reason the final layout was dropped. A long
        // reason is cut to fit the buffer.
        std::snprintf(buf, sizeof buf, "seed %llu d%d: FAILED after %d tries (%s), trials %ld",
                      static_cast<unsigned long long>(level.seed), level.difficulty, level.tries,
                      level.rejections.empty() ? "" : level.rejections.back().c_str(), level.trials);
        return buf;
    }
    // The jitter rate is a fraction, so 1.0 prints as 100 %.
    std::snprintf(buf, sizeof buf,
                  "seed %llu d%d %s: ok, tries %d, pieces %d, decoys %d, taps %zu, %.2f s, jitter %.0f %%, window %.2f s, trials %ld",
                  static_cast<unsigned long long>(level.seed), level.difficulty, level.templateName.c_str(), level.tries,
                  level.pieces, level.decoys, level.solution.taps.size(), level.seconds, level.jitterRate * 100,
                  level.narrowestWindow, level.trials);
    return buf;
}

}  // namespace ww
