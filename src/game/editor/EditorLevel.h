// The level the editor works on, as the rest of the game knows it. Until the game has its own custom-level
// type this file holds a copy of it with the same fields; the editor reaches it only through this header.
#pragma once

#include <string>
#include <vector>

#include "level/HintStep.h"

namespace ww {

// One level that is not a main level: one of the player's own, the day's puzzle or a generated one.
struct CustomLevel {
    std::string id;             // "my-<n>", "daily-YYYY-MM-DD", "gen-<seed>"
    std::string title;
    int backdrop = 1;           // 1..4: the main level whose backdrop and music it uses
    float limitTime = 20;       // countdown seconds
    float fullStarRange = 5;    // seconds inside which a win earns three stars
    std::string prefab;         // the level's prefab JSON, as the main levels' files
    std::vector<HintStep> solution;  // the recorded solution (names below the level root, level seconds)
};

}  // namespace ww
