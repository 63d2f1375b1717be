// level-check: checks the shipped levels headless.
//   level-check [IDS...]            every level (or the ids): its hint replayed by the game's own hint
//                                   replay at frame lengths 1/30, 1/60 and 1/120 s (won, same stars and
//                                   taps at each, no-tap run lost), then the quality rules on a fast set
//                                   of trials; exit code 1 when a level that is not pending breaks one.
//   level-check --quality [IDS...]  the designers' full report per level (no replays).
//   level-check --try ID PLAN       plays a plan ("Name@1.20,Other@3.5"; "" for no tap) once.
//   level-check --scan ID NAME FROM TO STEP [PLAN]   sweeps one piece's tap time, the other taps fixed.
//   level-check --pieces ID         the removable pieces and the recorded hint.
//   level-check --file FILE         a level file (docs/level-format.md): its solution replayed, the rules.
// See --help and docs/levels.md, "Checking a level".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/ServiceHub.h"
#include "engine/Engine.h"
#include "engine/PrefabLibrary.h"
#include "framework/Framework.h"
#include "level/LevelFile.h"
#include "levellab/LevelDeclarations.h"
#include "levellab/LevelLab.h"
#include "levellab/QualityMeasure.h"
#include "levellab/QualityReport.h"
#include "levellab/QualityRules.h"
#include "shell/StopSignals.h"

#ifndef WW_LEVEL_DECLARATIONS
// A path set on the compiler's command line wins over this fallback, and --declarations replaces
// either one at run time.
#define WW_LEVEL_DECLARATIONS ""
#endif

namespace {

using namespace ww;

const char* kUsage =
    "usage: level-check [OPTIONS] [SUB-LEVEL-ID...]\n"
    "       level-check [OPTIONS] --quality [SUB-LEVEL-ID...]\n"
    "       level-check [OPTIONS] --try ID \"Name@1.20,Other@3.5\"\n"
    "       level-check [OPTIONS] --scan ID NAME FROM TO STEP [\"Other@3.5,...\"]\n"
    "       level-check [OPTIONS] --pieces ID\n"
    "       level-check [OPTIONS] [--quality] --file FILE\n"
    "       level-check --rules\n"
    "\n"
    "  (no command)   replays each level's hint through the game's hint replay at frame lengths 1/30,\n"
    "                 1/60 and 1/120 s (each must win alike) and plays it without a tap (must lose), then\n"
    "                 checks the quality rules on a fast set of trials; exit code 1 when a replay fails or\n"
    "                 a level that is not declared pending breaks a rule (named in the output)\n"
    "  --quality      the full quality report of each level (40 jittered runs, windows step by step),\n"
    "                 with a one-line summary for the level table; exit code as above\n"
    "  --try          plays the plan once from a fresh copy of the level: won or lost, stars, seconds,\n"
    "                 when it ended, which taps removed their piece (\"\" plays no tap, hint the\n"
    "                 level's recorded hint; also for the plan of --scan)\n"
    "  --scan         plays NAME at every time from FROM to TO in steps of STEP seconds with the other\n"
    "                 taps of the plan where they are, and prints W (won) or . (lost) per time\n"
    "  --pieces       lists the removable pieces (path, world position, size) and the recorded hint\n"
    "  --file FILE    a level file instead of a sub level: read and checked as an import is, its solution\n"
    "                 replayed at three frame lengths, then held to the rules of a level after 1-3\n"
    "  --rules        lists the quality rules with their thresholds and trial numbers\n"
    "\n"
    "options:\n"
    "  --frame F      frame length in seconds, or 1/N (default 1/60); the level clock and the taps are\n"
    "                 exact at any length\n"
    "  --set S        trials of the quality rules: fast (the default), full (the default of --quality)\n"
    "                 or reduced (for slow builds)\n"
    "  --no-replay    skip the hint replays at three frame lengths (quality rules only)\n"
    "  --declarations-only   only read the declarations and check them (at most ten intro levels)\n"
    "  --declarations FILE   the levels' declarations (default: tests/levels/level-quality.txt)\n"
    "  --assets DIR   the asset root (default: the package beside the program)\n";

// Takes "1/N" or plain seconds. N may be from 1 to 1000 and need not be whole, so "1/60" gives
// about 0.01667. Plain seconds must lie between 0.001 and 0.25. `out` is written only on success,
// so a refused text leaves the caller's default in place.
bool ParseFrame(const std::string& text, float& out) {
    char* end = nullptr;
    if (text.rfind("1/", 0) == 0) {
        double n = std::strtod(text.c_str() + 2, &end);
        // strtod leaves `end` at the first character it could not read, so !*end means the whole
        // text was a number. "1/60x" is refused that way, and "1/" gives 0 and fails the range.
        if (end && !*end && n >= 1 && n <= 1000) {
            out = static_cast<float>(1 / n);
            return true;
        }
        return false;
    }
    double v = std::strtod(text.c_str(), &end);
    if (end && !*end && v >= 0.001 && v <= 0.25) {
        out = static_cast<float>(v);
        return true;
    }
    return false;
}

// The upper bound also catches overflow, since strtol then returns the largest long. A word such
// as "12a" leaves `end` on the letter and is refused. `id` keeps its value on failure.
bool ParseId(const std::string& text, int& id) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || !end || *end || v <= 0 || v > 100000) return false;
    id = static_cast<int>(v);
    return true;
}

bool ParseNumber(const std::string& text, double& v) {
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    // strtod also reads "nan" and "inf", and isfinite keeps them out. A NaN would slip through the
    // range comparisons made by --scan, because each comparison with it is false. Unlike ParseId,
    // this one overwrites `v` even when it returns false.
    return !text.empty() && end && !*end && std::isfinite(v);
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ",") + x;
    return s;
}

// Declared ahead because ReplayChecks opens a sub level and hands over to it, while the --file
// branch opens its level itself and calls it directly.
std::string ReplayOpenLevel(LevelLab& lab, std::string& line);

// The game's own hint replay at three frame lengths (won, with the same stars and taps at each) and a run
// without a tap (lost): empty when they pass, else what went wrong. `line` tells the 1/60 s replay.
std::string ReplayChecks(LevelLab& lab, int id, std::string& line) {
    std::string error;
    // A level that does not open returns here with `line` untouched, so callers look at the
    // returned text before they use the line.
    if (!lab.Open(id, error)) return error;
    return ReplayOpenLevel(lab, line);
}

// Works on whatever level the lab has open and never opens one itself. The result is the first
// problem found, or an empty string when all runs pass.
std::string ReplayOpenLevel(LevelLab& lab, std::string& line) {
    // The 1/30 s run comes first and is the one the two others are compared with.
    const float frames[] = {1.0f / 30, 1.0f / 60, 1.0f / 120};
    // Keeps only the taps that removed their piece, in the order of the trial. Comparing two runs
    // therefore compares the removed pieces and their order, not the tap times.
    auto names = [](const TrialResult& r) {
        std::vector<std::string> v;
        for (const TapOutcome& t : r.taps)
            if (t.Hit()) v.push_back(t.name);
        return v;
    };
    std::string problem;
    TrialResult first, sixty;
    // The loop ends at the first problem, so a later run never overwrites the message and no time
    // goes into further replays of a failed level.
    for (size_t i = 0; i < 3 && problem.empty(); ++i) {
        TrialResult r = lab.ReplayHint(frames[i]);
        // The half rounds to the nearest whole number. 1 divided by a float thirtieth may come out
        // just below 30, and the cast alone would then print 29.
        std::string at = " at 1/" + std::to_string(static_cast<int>(1 / frames[i] + 0.5f)) + " s";
        // The order of these tests matters. An error makes the other fields meaningless to judge,
        // a replay without taps gets its own message before the result is looked at, and the
        // comparison is made only between runs that won.
        if (!r.error.empty()) problem = r.error + at;
        else if (r.taps.empty()) problem = "the replay tapped nothing";
        else if (!r.won)
            problem = std::string(r.timedOut ? "the replay timed out" : "the replay did not win") + at +
                      " after tapping " + Join(names(r));
        else if (i > 0 && (r.stars != first.stars || names(r) != names(first)))
            problem = at.substr(1) + " it got " + std::to_string(r.stars) + " stars tapping " + Join(names(r)) +
                      ", at 1/30 s " + std::to_string(first.stars) + " stars tapping " + Join(names(first));
        // Set after the comparison, which is skipped for the first run because there is nothing to
        // compare it with yet.
        if (i == 0) first = r;
        if (i == 1) sixty = r;
    }
    // The idle run is played only after the three replays pass. It guards against a level that
    // wins by itself, where a winning hint would prove nothing.
    if (problem.empty()) {
        TrialResult idle = lab.Play({});
        if (!idle.error.empty()) problem = "no-tap run: " + idle.error;
        else if (idle.won) problem = "the level is won without any tap";
    }
    // snprintf cuts a long list of names at the buffer's end instead of overrunning it. Only the
    // printed line gets shorter; the comparison above used the full lists.
    char buf[256];
    std::snprintf(buf, sizeof buf, "win, %d stars, %.2f s, %zu taps (%s)", sixty.stars, sixty.seconds,
                  sixty.taps.size(), Join(names(sixty)).c_str());
    // Filled in even when a problem is returned. If the replays stopped before the 1/60 s run, it
    // describes an empty trial, so it is worth printing only next to an empty problem.
    line = buf;
    return problem;
}

// Prints the summary, then one row for each tap. The end time is left out when the trial carries
// an error.
void PrintTrial(const TrialResult& r) {
    std::printf("%s", r.Summary().c_str());
    if (r.error.empty()) std::printf(", ended at %.2f s", r.endTime);
    std::printf("\n");
    // A tap that missed its own piece shows its problem, followed by the piece it removed instead,
    // if there was one. The addition is dropped when the problem text already begins with "hit".
    for (const TapOutcome& t : r.taps)
        std::printf("  %-28s @%6.2f  %s\n", t.name.c_str(), t.time,
                    t.Hit() ? "removed" : (t.problem + (t.removed.empty() || t.problem.rfind("hit", 0) == 0 ? "" : ", removed " + t.removed)).c_str());
}

// A plan from the command line; "hint" is the open level's recorded hint.
std::optional<TapPlan> PlanArg(LevelLab& lab, const std::string& text) {
    std::string error;
    // "hint" needs a level open in the lab, so callers open the level before they read the plan.
    // Any other text goes to the plan parser.
    auto plan = text == "hint" ? lab.Hint(error) : TapPlan::Parse(text, error);
    // The message is printed here, so a caller that gets no plan only has to return its exit code.
    if (!plan) std::fprintf(stderr, "level-check: plan \"%s\": %s\n", text.c_str(), error.c_str());
    return plan;
}

}  // namespace

// Reads the options, then takes one of three ways: a level file, a command on a single level, or
// the check of many levels. Exit code 2 stands for a command line it cannot use, 1 for a failed
// check or a level that could not be loaded or played, and 0 for success. A run ended by a signal
// takes its code from StopExitCode. An SDL_AUDIODRIVER already set in the environment is kept,
// since setenv is told not to overwrite.
int main(int argc, char** argv) {
    // No sound is needed; the dummy driver spares looking for a device in every copy of the game.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AppOptions app;
    std::string error;
    // The options shared with the game are taken out first. The loop below sees only what is left
    // in app.rest.
    if (!ParseAppOptions(argc, argv, app, error)) {
        std::fprintf(stderr, "level-check: %s\n", error.c_str());
        return 2;
    }
    // Each command word overwrites the mode, so the last one on the line decides.
    enum class Mode { Check, Quality, Try, Scan, Pieces } mode = Mode::Check;
    std::string levelFile;
    QualityOptions quality;
    LevelLabOptions labOptions;
    bool replay = true;
    bool declarationsOnly = false;
    // Remembers an explicit --set, so that --quality does not replace it whatever the order.
    // "--set fast --quality" and "--quality --set fast" both end with the fast set, while
    // --quality alone selects the full one.
    bool setGiven = false;
    std::string declarationsFile = WW_LEVEL_DECLARATIONS;
    std::vector<std::string> args;
    const auto& rest = app.rest;
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        // Returns the word after the option and moves `i` past it, so the loop does not read it
        // again as an argument. It reports a missing word itself and returns null. The next word
        // is taken as it is, even if it begins with "--".
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= rest.size()) {
                std::fprintf(stderr, "level-check: %s needs %s\n", a.c_str(), what);
                return nullptr;
            }
            return &rest[++i];
        };
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else if (a == "--rules") {
            // Answered during parsing, before the lab is made, so neither the rules nor the help
            // need a level.
            std::printf("%-18s %9s %6s  %s\n", "rule", "threshold", "trial", "a level passes when");
            for (const QualityRule& r : QualityRules())
                std::printf("%-18s %9g %6g  %s\n", r.name, r.threshold, r.trial, r.says);
            return 0;
        } else if (a == "--quality") {
            mode = Mode::Quality;
            if (!setGiven) quality.set = TrialSet::Full;
        } else if (a == "--try") mode = Mode::Try;
        else if (a == "--scan") mode = Mode::Scan;
        else if (a == "--pieces") mode = Mode::Pieces;
        else if (a == "--no-replay") replay = false;
        else if (a == "--file") {
            const std::string* v = value("a level file");
            if (!v) return 2;
            levelFile = *v;
        }
        else if (a == "--declarations-only") declarationsOnly = true;
        else if (a == "--frame") {
            const std::string* v = value("a frame length");
            if (!v || !ParseFrame(*v, labOptions.frameTime)) {
                // Only a bad value is reported here; for a missing one value() has already printed
                // its message.
                if (v) std::fprintf(stderr, "level-check: --frame \"%s\" is not a length like 1/60 or 0.02\n", v->c_str());
                return 2;
            }
        } else if (a == "--set") {
            const std::string* v = value("fast, full or reduced");
            if (!v) return 2;
            setGiven = true;
            if (*v == "fast") quality.set = TrialSet::Fast;
            else if (*v == "full") quality.set = TrialSet::Full;
            else if (*v == "reduced") quality.set = TrialSet::Reduced;
            else {
                std::fprintf(stderr, "level-check: --set \"%s\" is not fast, full or reduced\n", v->c_str());
                return 2;
            }
        } else if (a == "--declarations") {
            const std::string* v = value("a file");
            if (!v) return 2;
            declarationsFile = *v;
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "level-check: unknown option %s (see --help)\n", a.c_str());
            return 2;
        } else {
            // Positional words keep their order, and their meaning depends on the mode: sub-level
            // ids for the checks, or ID, NAME, FROM and so on for a command. An empty plan ""
            // lands here too and counts as an argument. So does "-5", which ParseId later refuses.
            args.push_back(a);
        }
    }
    // The lab gets its options only after the whole line is read, so --frame takes effect wherever
    // it stands.
    labOptions.app = app;
    LevelLab lab(labOptions);

    if (!levelFile.empty()) {
        // The other commands take their level from an id among the arguments, which a file does
        // not have.
        if (mode != Mode::Check && mode != Mode::Quality) {
            std::fprintf(stderr, "level-check: --file goes with the checks or --quality only\n");
            return 2;
        }
        std::ifstream in(levelFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        CustomLevel level;
        // The name without folder and extension, so levels/foo.json gives "foo". It is set before
        // the import.
        level.id = std::filesystem::path(levelFile).stem().string();
        // The lab starts the game: its prefabs build the level as the import does.
        if (!in || lab.Levels(error).empty() ||
            !LevelFile::Import(text.str(), level, ServiceHub::GetFramework()->GetEngine().GetPrefabs(), error)) {
            // Three failures meet here: an unreadable file, no levels from the lab, and a refused
            // import. The || chain runs left to right, so Levels() has been called before Import
            // asks the framework for its prefabs. When the file did not open, `error` was never
            // filled, hence the fixed text.
            std::fprintf(stderr, "level-check: %s: %s\n", levelFile.c_str(), in ? error.c_str() : "cannot be read");
            return 1;
        }
        int failed = 0;
        // --quality skips the replay, as it does for the shipped levels.
        if (replay && mode == Mode::Check) {
            std::string line, problem;
            if (level.solution.empty()) problem = "the level has no solution";
            else if (!lab.Open(level, problem)) problem = "the level does not load: " + problem;
            else problem = ReplayOpenLevel(lab, line);
            if (problem.empty()) std::printf("%s: replay: %s\n", level.id.c_str(), line.c_str());
            else {
                // The replay counts as one failure however many of its runs would have failed. The
                // rules below are still measured, so one call shows both results.
                ++failed;
                std::printf("%s: FAILED replay: %s\n", level.id.c_str(), problem.c_str());
            }
        }
        QualityMeasure m = MeasureLevel(lab, level, quality);
        // A level file has no entry among the declarations, so the rules get a default one, and no
        // pending mark can excuse a failure.
        std::vector<RuleFailure> failures = CheckQualityRules(m, LevelDeclaration{});
        if (mode == Mode::Quality) {
            std::printf("%s", QualityTable(m, LevelDeclaration{}, failures).c_str());
        } else {
            std::printf("%s: quality: %s\n", level.id.c_str(), QualitySummary(m).c_str());
            for (const RuleFailure& f : failures)
                std::printf("%s: FAILED %s: %s\n", level.id.c_str(), f.rule.c_str(), f.detail.c_str());
        }
        // Here each broken rule counts, unlike the loop over the shipped levels, which adds one
        // per level. Only zero or not zero matters to the exit code.
        failed += static_cast<int>(failures.size());
        return failed ? 1 : 0;
    }

    if (mode == Mode::Try || mode == Mode::Scan || mode == Mode::Pieces) {
        // --try needs ID and PLAN, --pieces only ID, and --scan needs ID, NAME, FROM, TO and STEP
        // with an optional sixth for the plan.
        const size_t need = mode == Mode::Try ? 2 : mode == Mode::Pieces ? 1 : 5;
        int id = 0;
        // The count is tested before args[0] is read, and || stops at the first true part, so an
        // empty list is never indexed.
        if (args.size() < need || args.size() > need + (mode == Mode::Scan ? 1 : 0) || !ParseId(args[0], id)) {
            std::fprintf(stderr, "level-check: wrong arguments (see --help)\n");
            return 2;
        }
        if (!lab.Open(id, error)) {
            std::fprintf(stderr, "level-check: level %d: %s\n", id, error.c_str());
            return 1;
        }
        if (mode == Mode::Try) {
            auto plan = PlanArg(lab, args[1]);
            if (!plan) return 2;
            TrialResult r = lab.Play(*plan);
            std::printf("level %d, %s: ", id, plan->Empty() ? "no tap" : plan->ToText().c_str());
            PrintTrial(r);
            // The code tells whether the trial ran, not whether it won: a lost plan still returns
            // 0.
            return r.error.empty() ? 0 : 1;
        }
        if (mode == Mode::Pieces) {
            Rect figure;
            // Returns the pieces and fills the figure's bounds through the pointer, so both
            // describe the same open level.
            std::vector<PieceInfo> pieces = lab.Pieces(&figure);
            std::printf("level %d: limit %.1f s, three stars within %.1f s; %zu removable pieces\n", id, lab.LimitTime(),
                        lab.FullStarRange(), pieces.size());
            // A piece hidden at the start is marked as such, and its share under the figure is not
            // shown. Otherwise the share is rounded to whole percent: 0.256 becomes 26.
            for (const PieceInfo& p : pieces)
                std::printf("  %-28s at (%6.2f, %6.2f), %.2f x %.2f%s\n", p.name.c_str(), p.position.x, p.position.y,
                            p.bounds.width, p.bounds.height,
                            !p.shown ? " (inactive at the start: appears later)"
                            : p.underFigure > 0 ? (", " + std::to_string(static_cast<int>(p.underFigure * 100 + 0.5)) + " % under the figure").c_str()
                                                : "");
            std::printf("  figure bounds (%.2f, %.2f) to (%.2f, %.2f)\n", figure.x, figure.y, figure.XMax(), figure.YMax());
            // One 9:16 screen and one taller 9:20 screen, to show how the playable part changes
            // with the shape of the display.
            for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}}) {
                Rect v = lab.PlayableView(w, h);
                std::printf("  in view at %d x %d: (%.2f, %.2f) to (%.2f, %.2f), the HUD's bar above\n", w, h, v.x, v.y,
                            v.XMax(), v.YMax());
            }
            // A level without a usable hint is no failure for this listing: the reason is printed
            // in its place and the exit code stays 0.
            auto hint = lab.Hint(error);
            std::printf("hint: %s\n", hint ? hint->ToText().c_str() : error.c_str());
            return 0;
        }
        // Scan.
        double from = 0, to = 0, step = 0;
        // The last test bounds the number of trials, since each step plays the level once. 0 to
        // 2000 by 1 is just allowed and plays 2001 times, because both ends count. The test of
        // STEP comes before the division.
        if (!ParseNumber(args[2], from) || !ParseNumber(args[3], to) || !ParseNumber(args[4], step) || from < 0 ||
            to < from || step <= 0 || (to - from) / step > 2000) {
            std::fprintf(stderr, "level-check: --scan needs FROM >= 0, TO >= FROM and STEP > 0 (at most 2000 steps)\n");
            return 2;
        }
        TapPlan others;
        if (args.size() > 5) {
            auto p = PlanArg(lab, args[5]);
            if (!p) return 2;
            others = *p;
            // The swept piece's own tap in the plan is the one that moves.
            std::erase_if(others.taps, [&](const PlannedTap& t) { return t.name == args[1]; });
        }
        std::printf("level %d, %s from %.2f to %.2f s by %.2f%s%s:\n", id, args[1].c_str(), from, to, step,
                    others.Empty() ? "" : " with ", others.ToText().c_str());
        std::string line, ranges;
        // -1 means that no range is open. It cannot be mistaken for a tap time, as FROM is at
        // least 0.
        double rangeStart = -1, previous = -1;
        // Ends the open range, if there is one, at the last winning time. Wins at 1.0 and 1.1, a
        // loss at 1.2 and a win at 1.3 give "1.00-1.10, 1.30". A lone win is printed as a single
        // time.
        auto closeRange = [&] {
            if (rangeStart < 0) return;
            char buf[48];
            if (previous > rangeStart) std::snprintf(buf, sizeof buf, "%.2f-%.2f", rangeStart, previous);
            else std::snprintf(buf, sizeof buf, "%.2f", rangeStart);
            ranges += (ranges.empty() ? "" : ", ") + std::string(buf);
            rangeStart = -1;
        };
        // The small addition makes up for division that falls just short. 0 to 0.3 by 0.1 divides
        // to slightly less than 3, and the cast alone would give 2 and leave out the last time.
        const int n = static_cast<int>((to - from) / step + 1e-6);
        for (int i = 0; i <= n; ++i) {
            // Computed from the index rather than by adding the step again and again, so rounding
            // errors do not pile up over a long scan.
            double t = from + i * step;
            // A fresh copy for each time, otherwise the taps of earlier steps would stay in the
            // plan.
            TapPlan plan = others;
            plan.taps.push_back({args[1], t});
            TrialResult r = lab.Play(plan);
            // A trial that could not be played says nothing about winning, so the scan stops
            // instead of printing a "." for it.
            if (!r.error.empty()) {
                std::fprintf(stderr, "level-check: %s\n", r.error.c_str());
                return 1;
            }
            line += r.won ? 'W' : '.';
            if (r.won) {
                if (rangeStart < 0) rangeStart = t;
                previous = t;
            } else {
                closeRange();
            }
            if ((i + 1) % 10 == 0) line += ' ';
        }
        // A range that still wins at the last time has met no loss to close it.
        closeRange();
        std::printf("  %s\n", line.c_str());
        if (ranges.empty()) std::printf("  no time wins\n");
        else std::printf("  wins at %s s (W won, . lost; a space every 10 steps)\n", ranges.c_str());
        return 0;
    }

    // The checks and the report.
    LevelDeclarations declarations;
    // With no path, the declarations stay default-made. With one, a file that does not load ends
    // the run, even when only a few ids were asked for.
    if (!declarationsFile.empty()) {
        auto d = LevelDeclarations::Load(declarationsFile, error);
        if (!d) {
            std::fprintf(stderr, "level-check: %s\n", error.c_str());
            return 1;
        }
        declarations = *d;
    }
    // Returns before any level is opened or played, so this judges the declarations alone.
    if (declarationsOnly) {
        auto failures = CheckDeclarations(declarations);
        for (const RuleFailure& f : failures) std::printf("declarations: FAILED %s: %s\n", f.rule.c_str(), f.detail.c_str());
        std::printf("%s: %zu levels declared, %d intro%s\n", declarationsFile.c_str(), declarations.levels.size(),
                    declarations.IntroCount(), failures.empty() ? "" : "; FAILED");
        return failures.empty() ? 0 : 1;
    }
    std::vector<int> ids;
    // All ids are read before the first trial, so a mistyped one is reported at once. An id given
    // twice is checked twice.
    for (const std::string& a : args) {
        int id = 0;
        if (!ParseId(a, id)) {
            std::fprintf(stderr, "level-check: \"%s\" is not a sub-level id\n", a.c_str());
            return 2;
        }
        ids.push_back(id);
    }
    const bool replays = mode == Mode::Check && replay;
    if (ids.empty()) ids = lab.Levels(error);
    if (ids.empty()) {
        std::fprintf(stderr, "level-check: no level to check%s%s\n", error.empty() ? "" : ": ", error.c_str());
        return 1;
    }
    // Counts failures rather than levels: each broken declaration check adds one, and a level
    // whose replay and rules both fail adds two.
    int failed = 0;
    // Over the whole game only: one level's test does not fail for the others' declarations.
    if (args.empty()) {
        for (const RuleFailure& f : CheckDeclarations(declarations)) {
            std::printf("declarations: FAILED %s: %s\n", f.rule.c_str(), f.detail.c_str());
            ++failed;
        }
        // A declaration for an unknown level is printed with its line number but does not add to
        // the failures.
        for (const auto& [id, d] : declarations.levels)
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                std::printf("declarations: line %d declares level %d, which is not a level\n", d.line, id);
    }

    const auto started = std::chrono::steady_clock::now();
    std::string overview;
    for (int id : ids) {
        if (lab.Stopped()) break;  // asked to quit: no more levels
        const LevelDeclaration declared = declarations.Of(id);
        if (replays) {
            std::string line;
            // The pending mark is not consulted here. It excuses broken quality rules, never a
            // failed replay.
            std::string problem = ReplayChecks(lab, id, line);
            if (problem.empty()) std::printf("level %d: replay: %s\n", id, line.c_str());
            else {
                ++failed;
                std::printf("level %d: FAILED replay: %s\n", id, problem.c_str());
            }
        }
        // Measured even after a failed replay, so the output holds both findings for the level.
        QualityMeasure m = MeasureLevel(lab, id, declared, quality);
        std::vector<RuleFailure> failures = CheckQualityRules(m, declared);
        if (mode == Mode::Quality) {
            std::printf("%s", QualityTable(m, declared, failures).c_str());
        } else {
            std::printf("level %d: quality: %s\n", id, QualitySummary(m).c_str());
            for (const RuleFailure& f : failures)
                std::printf("level %d: %s %s: %s\n", id, declared.pending ? "pending" : "FAILED", f.rule.c_str(),
                            f.detail.c_str());
        }
        if (!failures.empty() && !declared.pending) {
            ++failed;
            // The table printed above was already given all failures. This line repeats the first
            // broken rule in the same "FAILED" form as the plain check.
            if (mode == Mode::Quality) std::printf("level %d: FAILED %s\n", id, failures.front().rule.c_str());
        }
        // The rows are collected and printed together at the end, as each level's own table would
        // otherwise stand between them.
        if (mode == Mode::Quality) overview += QualityRow(m, declared, failures) + "\n";
        // Output to a pipe or file is buffered, and levels take time. Flushing lets a reader
        // follow each level as it finishes.
        std::fflush(stdout);
    }
    if (mode == Mode::Quality && ids.size() > 1) std::printf("\n%s\n%s", QualityRowHeader().c_str(), overview.c_str());
    // Asked before lab.Stopped(), so a run ended by a signal returns the code for that signal
    // instead of the plain 1. Both returns skip the closing summary.
    if (int signal = ww::StopSignal()) {
        std::printf("level-check: stopped by signal %d\n", signal);
        return ww::StopExitCode(signal);
    }
    if (lab.Stopped()) {
        std::printf("level-check: stopped\n");
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // ids.size() is the number really checked, since a run that left the loop early has returned
    // above.
    std::printf("%zu levels checked, %d failed (%ld trials in %.1f s)\n", ids.size(), failed, lab.Trials(), seconds);
    if (lab.ReusedWorlds())
        std::printf("note: %ld trials could not start from an empty physics world and may differ from a new game\n",
                    lab.ReusedWorlds());
    return failed ? 1 : 0;
}
