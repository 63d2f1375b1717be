// level-gen: makes levels from seeds. `level-gen --seed 7 --difficulty 2 --out level.json` writes one,
// `--prefab` only prints the first layout of a seed (no search), `--report --difficulty 2 --seeds 100`
// generates a batch and prints, for each seed, the tries, the quality figures and the time taken, and a
// summary of the batch.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "daily/DailyPuzzle.h"
#include "levelgen/GeneratedLevelText.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/LabJudge.h"
#include "player/MyLevelStore.h"

using namespace ww;

namespace {

const char* kUsage =
    "usage: level-gen [--seed N] [--difficulty 1-4] [--out FILE] [--prefab]\n"
    "       level-gen --report [--difficulty 1-4] [--seeds N] [--first N]\n"
    "       level-gen --daily YYYY-MM-DD --out FILE\n"
    "  --seed N        the level's seed (default 1)\n"
    "  --difficulty D  like main level D: pieces, decoys, timed taps, mechanisms (default 1)\n"
    "  --out FILE      write the level there (the level file's JSON); default: print it\n"
    "  --my-levels DIR also keep the level among the player's own levels of the data folder DIR, where\n"
    "                  the editor opens it\n"
    "  --prefab        print the seed's first layout only, without playing it\n"
    "  --daily DATE    the day's puzzle of that date (its seed and difficulty come from the date)\n"
    "  --report        generate seeds first..first+N-1 and print each and a summary\n"
    "  --set fast|full the trials the quality rules are judged on (default full)\n"
    "  --tries N       layouts tried per seed before giving up (default 12)\n"
    "  --assets DIR    the game content to play with (default: the package beside the program)\n";

// Written beside and renamed into place: whoever waits for the file never reads half of it.
bool WriteWhole(const std::string& path, const std::string& text) {
    // In the same folder as the target, hence normally on the same file system, which a plain
    // rename needs.
    const std::string temp = path + ".new";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f << text;
        // Pushes the buffered text out before good() is asked, so a full disk shows up here. The
        // block then closes the stream before the rename.
        f.flush();
        if (!f.good()) return false;
    }
    std::error_code ec;
    // The error_code form reports a failure through `ec` instead of throwing. An existing file at
    // `path` is replaced.
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

// Takes a copy, so sorting leaves the caller's list in its order. An even count gives the mean of
// the middle two: 3, 1, 2, 10 sorts to 1, 2, 3, 10 and gives 2.5. An empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    // `seed` serves the single level and --prefab, while `first` and `seeds` serve only --report.
    uint64_t seed = 1, first = 1;
    int difficulty = 1, seeds = 10;
    bool report = false, prefabOnly = false;
    std::string out, assets, daily, myLevels;
    GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Ends the program with code 2 when no word follows, so callers use the result without a
        // check. The usage text is printed along with the message.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n%s", a.c_str(), kUsage);
                std::exit(2);
            }
            return argv[++i];
        };
        // Numbers are read leniently: text without digits becomes 0. A difficulty of 0 is refused
        // after the loop, and --tries is raised to at least 1.
        if (a == "--seed") seed = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--first") first = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--difficulty") difficulty = std::atoi(value().c_str());
        else if (a == "--seeds") seeds = std::atoi(value().c_str());
        else if (a == "--tries") options.maxTries = std::max(1, std::atoi(value().c_str()));
        else if (a == "--out") out = value();
        else if (a == "--daily") daily = value();
        else if (a == "--my-levels") myLevels = value();
        else if (a == "--assets") assets = value();
        else if (a == "--prefab") prefabOnly = true;
        else if (a == "--report") report = true;
        else if (a == "--set") {
            std::string s = value();
            if (s == "fast") options.set = TrialSet::Fast;
            else if (s == "full") options.set = TrialSet::Full;
            else {
                std::fprintf(stderr, "--set: fast or full\n");
                return 2;
            }
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // Worked out after the loop, so the date's seed and difficulty win over --seed and
    // --difficulty wherever those stand on the line.
    if (!daily.empty()) {
        DailyDate date;
        if (!DailyDate::Parse(daily, date)) {
            std::fprintf(stderr, "--daily: a date YYYY-MM-DD\n");
            return 2;
        }
        seed = DailyPuzzle::Seed(date);
        difficulty = DailyPuzzle::Difficulty(date);
    }
    // Placed after the date is resolved, so a difficulty from either source passes the same test
    // before anything is generated.
    if (difficulty < 1 || difficulty > 4) {
        std::fprintf(stderr, "--difficulty: 1 to 4\n");
        return 2;
    }
    if (prefabOnly) {
        // The layout draws its random numbers from this one generator, started from the mixed
        // seed, so the same seed and difficulty start from the same state.
        GenRandom master(GenRandom::Mix(seed));
        Layout layout = MakeLayout(Difficulty::Of(difficulty), master);
        std::fputs(layout.prefab.c_str(), stdout);
        std::fputs("\n", stdout);
        // Problems go to stderr, so stdout holds nothing but the prefab text and can be piped on.
        // They do not change the exit code.
        for (const std::string& p : layout.problems) std::fprintf(stderr, "problem: %s\n", p.c_str());
        return 0;
    }
    // Set inside the block below and returned after it, when the judge has already been destroyed
    // at the closing brace.
    int status = 0;
    {
        LevelLabOptions lab;
        lab.app.assetRoot = assets;
        // One judge serves the whole run, so a report does not set up a new one for each seed.
        LabJudge judge(lab);
        if (!report) {
            GeneratedLevel level = GenerateLevel(seed, difficulty, judge, options);
            // Printed for a seed that succeeded as well, to show which layouts were dropped on the
            // way. It goes to stderr because the level itself may go to stdout.
            for (const std::string& r : level.rejections) std::fprintf(stderr, "dropped: %s\n", r.c_str());
            if (!level.ok) {
                std::fprintf(stderr, "level-gen: seed %llu: %s\n", static_cast<unsigned long long>(seed), level.error.c_str());
                status = 1;
            } else {
                // The same text is written out and imported into the player's levels, so both hold
                // the same level.
                const std::string text = GeneratedLevelText(level);
                if (out.empty()) std::fputs(text.c_str(), stdout);
                else if (!WriteWhole(out, text)) {
                    std::fprintf(stderr, "level-gen: cannot write %s\n", out.c_str());
                    status = 1;
                }
                // Independent of the writing above: a failed --out sets the status, but the level
                // is still offered to the store. Either failure alone makes the exit code 1.
                if (!myLevels.empty()) {
                    MyLevelStore store(std::filesystem::path(myLevels) / MyLevelStore::FolderName);
                    CustomLevel kept;
                    std::string error;
                    if (!store.Import(text, nullptr, kept, error)) {
                        std::fprintf(stderr, "level-gen: not kept in %s: %s\n", myLevels.c_str(), error.c_str());
                        status = 1;
                    } else {
                        std::fprintf(stderr, "kept as %s in %s\n", kept.id.c_str(), store.Folder().string().c_str());
                    }
                }
                std::fprintf(stderr, "%s\n", GeneratedLevelSummary(level).c_str());
            }
        } else {
            // The tries are kept as doubles so that Median serves both lists.
            std::vector<double> times, tries;
            int passed = 0;
            std::printf("# difficulty %d, seeds %llu..%llu\n", difficulty, static_cast<unsigned long long>(first),
                        static_cast<unsigned long long>(first + seeds - 1));
            // The stop request is looked at between seeds. After a stop, the summary still covers
            // the seeds done so far.
            for (int i = 0; i < seeds && !judge.Stopped(); ++i) {
                const auto start = std::chrono::steady_clock::now();
                GeneratedLevel level = GenerateLevel(first + static_cast<uint64_t>(i), difficulty, judge, options);
                // Covers the whole search for the seed, dropped layouts included.
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                times.push_back(ms);
                tries.push_back(level.tries);
                // Seeds that gave no level still have their time and tries in the lists, so the
                // medians describe all seeds generated, not just the passed ones.
                passed += level.ok ? 1 : 0;
                std::printf("%s, %.0f ms\n", GeneratedLevelSummary(level).c_str(), ms);
                std::fflush(stdout);
            }
            // The total is the length of the list, not `seeds`, so it stays right after an early
            // stop. max_element on an empty list would return an end iterator that must not be
            // read, hence the tests for empty. Failed seeds leave the exit code at 0.
            std::printf("# passed %d of %d; tries median %.1f, worst %.0f; time median %.0f ms, worst %.0f ms\n", passed,
                        static_cast<int>(times.size()), Median(tries), tries.empty() ? 0 : *std::max_element(tries.begin(), tries.end()),
                        Median(times), times.empty() ? 0 : *std::max_element(times.begin(), times.end()));
        }
    }
    return status;
}
