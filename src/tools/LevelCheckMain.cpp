// level-check: every sub level that has a level asset is replayed from its hint file at frame lengths of
// 1/30, 1/60 and 1/120 s and must be won before the time-out with the same stars and the same tapped
// objects at each; a replay without any tap must not win. Prints one line per level; exit code 1 on any
// failure.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "LevelReplay.h"
#include "shell/StopSignals.h"

namespace {

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ",") + x;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    ww::AppOptions app;
    std::string error;
    if (!ww::ParseAppOptions(argc, argv, app, error)) {
        std::fprintf(stderr, "level-check: %s\n", error.c_str());
        return 2;
    }
    std::vector<int> only;
    for (const std::string& a : app.rest) {
        if (a == "--help" || a == "-h") {
            std::printf("usage: level-check [--assets DIR] [SUB-LEVEL-ID...]\n"
                        "  replays every level that has a level asset (or the ids given) from its hint file\n");
            return 0;
        }
        char* end = nullptr;
        long id = std::strtol(a.c_str(), &end, 10);
        if (!end || *end || id <= 0) {
            std::fprintf(stderr, "level-check: \"%s\" is not a sub-level id\n", a.c_str());
            return 2;
        }
        only.push_back(static_cast<int>(id));
    }
    app.headless = true;
    app.drawFrames = false;  // nothing here needs a picture
    if (!app.seedSet) {
        app.seed = 1;
        app.seedSet = true;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "level-check-XXXXXX").string();
    char* dir = mkdtemp(tmpl.data());
    if (!dir) {
        std::fprintf(stderr, "level-check: no temporary folder\n");
        return 2;
    }
    std::string base = dir;

    int run = 0;
    auto fresh = [&] {
        ww::AppOptions o = app;
        o.dataDir = base + "/run" + std::to_string(run++);
        std::filesystem::create_directories(o.dataDir);
        return o;
    };
    std::vector<int> ids = only.empty() ? ww::LevelsWithAssets(fresh(), error) : only;
    if (ids.empty()) {
        std::fprintf(stderr, "level-check: no level to check%s%s\n", error.empty() ? "" : ": ", error.c_str());
        std::filesystem::remove_all(base);
        return 1;
    }
    const float frames[] = {1.0f / 30, 1.0f / 60, 1.0f / 120};
    int failed = 0;
    for (int id : ids) {
        if (ww::StopSignal()) break;  // SIGTERM or SIGINT: the replay under way has quit; no more levels
        std::string problem;
        ww::LevelReplayResult first;
        for (size_t i = 0; i < 3; ++i) {
            ww::LevelReplayOptions o;
            o.app = fresh();
            o.frameTime = frames[i];
            ww::LevelReplayResult r = ww::ReplayLevel(id, o);
            if (!r.error.empty()) problem = r.error;
            else if (r.tapped.empty()) problem = "the replay tapped nothing";
            else if (!r.won)
                problem = std::string(r.timedOut ? "the replay timed out" : "the replay did not win") + " at 1/" +
                          std::to_string(static_cast<int>(1 / frames[i] + 0.5f)) + " s after tapping " +
                          Join(r.tapped) + " (" + std::to_string(r.tapped.size()) + " of " +
                          std::to_string(r.hintSteps) + " steps)";
            else if (i > 0 && (r.stars != first.stars || r.tapped != first.tapped))
                problem = "at 1/" + std::to_string(static_cast<int>(1 / frames[i] + 0.5f)) + " s it got " +
                          std::to_string(r.stars) + " stars tapping " + Join(r.tapped) + ", at 1/30 s " +
                          std::to_string(first.stars) + " stars tapping " + Join(first.tapped);
            if (!problem.empty()) break;
            if (i == 0) first = r;
        }
        if (problem.empty()) {
            ww::LevelReplayOptions o;
            o.app = fresh();
            o.useHint = false;
            ww::LevelReplayResult idle = ww::ReplayLevel(id, o);
            if (!idle.error.empty()) problem = "no-tap run: " + idle.error;
            else if (idle.won) problem = "the level is won without any tap";
        }
        if (problem.empty()) {
            std::printf("level %d: win, %d stars, %.2f s, %zu taps (%s)\n", id, first.stars, first.seconds,
                        first.tapped.size(), Join(first.tapped).c_str());
        } else {
            ++failed;
            std::printf("level %d: FAILED: %s\n", id, problem.c_str());
        }
        std::fflush(stdout);
    }
    std::filesystem::remove_all(base);
    if (int signal = ww::StopSignal()) return std::printf("level-check: stopped by signal %d\n", signal), ww::StopExitCode(signal);
    std::printf("%zu levels checked, %d failed\n", ids.size(), failed);
    return failed ? 1 : 0;
}
