// The generator's templates: each is one proven idea of the main levels (the figure released down a
// slide onto a lid over the pool, a balloon that carries it under a roof, ...), drawn with its parameters
// (mirror, angles, heights, the release, the decoys) from the generator's random numbers. A template
// writes a complete level and says how its solution goes: which pieces in which order, and in which
// range of moments after the tap before each one the search should look.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levelgen/GenRandom.h"

namespace ww {

// What a level of each difficulty may hold (like main levels 1 to 4).
struct Difficulty {
    int level = 1;         // 1..4
    int minDecoys = 1, maxDecoys = 1;
    int minTaps = 2, maxTaps = 2;
    bool mechanisms = false;  // belts and balloons beyond the plain release
    double minWindow = 0.8;   // seconds every tap's window must reach
    static Difficulty Of(int level);
};

struct SolutionStep {
    std::string piece;
    // Seconds after the tap before it (after the level's start for the first) in which to look for it.
    double from = 0, to = 0;
};

struct Layout {
    std::string templateName;  // "lid-bridge"
    std::string idea;          // one line: what the player does and why the decoys ruin it
    std::string prefab;        // the level's prefab JSON
    int backdrop = 1;
    std::vector<SolutionStep> steps;   // the solution's pieces in order
    std::vector<std::string> decoys;   // pieces meant to ruin it
    // Level seconds the plan should be over by (the search's horizon).
    double horizon = 10;
    // Problems with the layout itself (a piece out of view, overlapping pieces): the generator drops it.
    std::vector<std::string> problems;
};

// One layout of a template chosen for the difficulty from the random numbers.
Layout MakeLayout(const Difficulty& difficulty, GenRandom& random);

// The templates by name, for the docs and the report.
std::vector<std::string> TemplateNames();

}  // namespace ww
