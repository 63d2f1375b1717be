// What the benches that run the whole game in their process share: its options (headless, seeded, data in
// a fresh folder, the built package) and frame times in milliseconds.
#pragma once

#include <chrono>
#include <filesystem>
#include <system_error>

#include "shell/AppOptions.h"

namespace ww::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Empties the data folder first, so every run starts as a first launch.
inline AppOptions HeadlessGame(const std::filesystem::path& data) {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    AppOptions options;
    options.headless = true;
    options.seed = 1;
    options.seedSet = true;
    options.dataDir = data.string();
    options.assetRoot = WW_PACKAGE_DIR;
    return options;
}

}  // namespace ww::bench
