// The measurements of one level's puzzle quality: what its pieces do alone, in pairs and all at once,
// which of them ruin the recorded solution (decoys), how much timing slack the solution has (jittered
// taps, each tap's window, a late start), and whether every piece can be seen and reached.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "levellab/LevelLab.h"

namespace ww {

// How many trials a measurement takes.
enum class TrialSet {
    Full,    // the designers' report: 40 jittered runs, windows scanned step by step
    Fast,    // the test suite: 12 jittered runs, windows walked in double steps up to half the reach
    Reduced  // slow builds (sanitizers): the solution, no tap, all at once, singles; no jittered runs
};

struct QualityOptions {
    TrialSet set = TrialSet::Fast;
    int jitterTrials = -1;         // -1: by the set
    // The moments of the single, pair, all-at-once and decoy taps, the largest jitter and the late start
    // are the trial numbers of their rules (QualityRules.cpp), next to the thresholds.
    double windowStep = 0.05;      // precision of a tap's window (the fast set: twice this)
    double windowReach = 2;        // how far a window is searched on each side (the fast set: half this)
    uint64_t seed = 1;             // of the jittered offsets (mixed with the level id)
};

struct PieceMeasure {
    PieceInfo info;
    bool usedBySolution = false;
    bool inViewSmall = true;   // inside the playable view at 540 x 960
    bool inViewTall = true;    // inside the playable view at 1080 x 2400
    bool underFigure = false;  // half of its shapes or more lie under the figure's at the start
    std::optional<bool> singleWins;  // tapped alone at the tap time
    std::string tapProblem;          // why that tap did not remove it ("covered", "under the HUD"); empty: it did
    std::optional<bool> decoy;       // removed at the tap time, the solution then loses (unused pieces only)
};

struct TapWindow {
    std::string name;
    double time = 0;
    double from = 0, to = 0;  // the winning range around the recorded time
    bool measured = false;
    double Width() const { return to - from; }
};

struct QualityMeasure {
    int id = 0;
    bool custom = false;           // a level that is not a main level (id 0)
    std::string customId;
    int mainLevel = 0, index = 0;  // main level and place in it (1..12)
    float limitTime = 0;
    std::string error;             // the level could not be measured (no hint, does not load)
    TapPlan solution;
    std::vector<PieceMeasure> pieces;
    TrialResult solutionRun, noTap;
    std::optional<TrialResult> replay;  // the game's own hint replay at the lab's frame length
    std::optional<TrialResult> allAtOnce;
    std::vector<std::pair<std::string, TrialResult>> pairs;  // "A+B"
    bool pairsMeasured = false;
    bool decoysMeasured = false;
    int jitterRuns = 0, jitterWins = 0;
    std::vector<TapWindow> windows;
    std::optional<TrialResult> lateStart;
    double lateBy = 0;

    int Decoys() const;
    double JitterRate() const { return jitterRuns ? static_cast<double>(jitterWins) / jitterRuns : 0; }
    // The narrowest measured window; null when none was measured.
    const TapWindow* Narrowest() const;
};

struct LevelDeclaration;

// Plays the trials of a set on sub level `id` in the lab.
QualityMeasure MeasureLevel(LevelLab& lab, int id, const LevelDeclaration& declared, const QualityOptions& options);
// The same for a level that is not a main level, held to the rules of a main level after 1-3 (no
// declarations: not intro, not together, no cycle; the window of main levels 2 to 4).
QualityMeasure MeasureLevel(LevelLab& lab, const CustomLevel& level, const QualityOptions& options);
// The trials on the level the lab has open, into m (its id, place and kind already set).
void MeasureOpenLevel(LevelLab& lab, QualityMeasure& m, const LevelDeclaration& declared, const QualityOptions& options);

}  // namespace ww
