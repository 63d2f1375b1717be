// Makes a level from a seed and a difficulty: a template's layout, then a search with the level lab for
// a solution (the template names the pieces and their order; the search finds the moments), then the
// quality rules with that solution. A layout that fails (no solution found, a rule broken, a piece out
// of view) is dropped and the next layout of the same seed's numbers is tried. Everything the result
// depends on comes from the seed: the same seed gives the same level text and solution everywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "level/CustomLevel.h"
#include "levelgen/Templates.h"
#include "levellab/LevelLab.h"
#include "levellab/QualityMeasure.h"
#include "levellab/QualityRules.h"

namespace ww {

// A level the generator made: what a custom level holds, and how it was found.
struct GeneratedLevel {
    uint64_t seed = 0;
    int difficulty = 1;
    std::string templateName, idea;
    int backdrop = 1;
    float limitTime = 20, fullStarRange = 5;
    std::string prefab;
    TapPlan solution;
    // How it went: layouts tried (1 for the first), trials played, the quality figures.
    int tries = 0;
    long trials = 0;
    int pieces = 0, decoys = 0;
    double seconds = 0, jitterRate = 0, narrowestWindow = 0;
    std::vector<std::string> rejections;  // why each dropped layout was dropped
    bool ok = false;
    std::string error;  // when no layout passed

    // "gen-d2-17": the level of a seed and difficulty.
    std::string Id() const;
    // The level as the game plays it and the level file holds it.
    CustomLevel Custom() const;
};

// Plays layouts for the generator: the level lab on a level given as text.
class LevelJudge {
public:
    virtual ~LevelJudge() = default;
    // Makes the layout the level being judged, with its countdown, three-star range and solution.
    virtual bool Load(const GeneratedLevel& level, std::string& error) = 0;
    virtual TrialResult Play(const TapPlan& plan) = 0;
    // The quality measurements of the loaded level with its solution.
    virtual QualityMeasure Measure(const QualityOptions& options) = 0;
    virtual long Trials() const = 0;
    virtual bool Stopped() const { return false; }
};

struct GeneratorOptions {
    int maxTries = 12;
    TrialSet set = TrialSet::Full;  // the trials the quality rules are judged on
    double searchStep = 0.1;        // seconds between the moments the search tries
};

// The countdown and three-star range for a solution that takes `seconds` (as main levels are set).
void SetCountdown(GeneratedLevel& level, double seconds);

GeneratedLevel GenerateLevel(uint64_t seed, int difficulty, LevelJudge& judge, const GeneratorOptions& options = {});

// The rules a generated level is held to beyond the lab's: its difficulty's decoys and window.
std::vector<RuleFailure> GeneratedLevelFailures(const QualityMeasure& m, const Difficulty& difficulty);

}  // namespace ww
