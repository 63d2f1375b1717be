// What the "My levels" list shows of one of the player's levels, and the things a player can do with it.
#pragma once

#include <string>

namespace ww {

// How far a level is from being shareable: a level can be shared only once its recorded solution has
// passed the puzzle check, and the check is for the level exactly as it was when it ran.
enum class ShareState { NoSolution, Unchecked, Failed, Shareable };

struct MyLevelRow {
    std::string id;
    std::string title;
    int backdrop = 1;       // 1..4
    float limitTime = 20;   // countdown seconds
    int stars = 0;          // its own best, 0..3
    ShareState state = ShareState::NoSolution;
};

// The buttons of a row, as the list reports them.
enum class MyLevelAction { Play, Edit, Copy, Share, Delete };

}  // namespace ww
