// One level that is not a main level: a player's own (from the editor), a generated one, the day's puzzle.
// It carries everything a main level keeps in its sub-level row, its prefab file and its hint file.
#pragma once

#include <string>
#include <vector>

#include "level/HintStep.h"

namespace ww {

struct CustomLevel {
    std::string id;            // "my-<n>" for the player's own, "daily-YYYY-MM-DD" for the day's puzzle, "gen-<seed>"
    std::string title;
    int backdrop = 1;          // 1..4: the main level whose backdrop it is drawn over
    float limitTime = 20;      // countdown seconds
    float fullStarRange = 5;   // three stars below this many seconds, as a sub level's FullStarRange
    std::string prefab;        // the level's prefab JSON, the format of assets/Prefabs/Entity/Levels/*.prefab
    std::vector<HintStep> solution;  // the recorded solution: paths below the level root, level seconds

    bool operator==(const CustomLevel&) const = default;

    static constexpr int MinBackdrop = 1, MaxBackdrop = 4;
    // No countdown is longer (a tap plan's limit).
    static constexpr float MaxLimitTime = 600;
    // The picture of a backdrop (2..4; empty for 1, the game scene's own playroom).
    static const char* BackdropSprite(int backdrop);
    // The prefab text the game builds: the level's own, with the backdrop's picture as a first child
    // "Backdrop" (as the main levels of that backdrop draw it) unless the level already has a top-level
    // "Backdrop" or "Background". Text that is no JSON object is given back as it is (the build reports it).
    std::string PlayedPrefab() const;
};

}  // namespace ww
