// Plays one sub level headless in a fresh copy of the game at a given frame length: either its recorded
// hint through the hint replay's rules (tapping each target the hand points at), or with no tap at all.
#pragma once

#include <string>
#include <vector>

#include "shell/AppOptions.h"

namespace ww {

struct LevelReplayResult {
    bool ran = false;          // the level loaded and was played
    std::string error;         // why it could not be played (missing hint file, broken asset...)
    bool won = false;
    bool timedOut = false;
    int stars = 0;
    double seconds = 0;        // countdown seconds used
    double levelClock = 0;     // level time when the attempt ended
    int hintSteps = 0;         // steps in the hint file
    std::vector<std::string> tapped;  // targets touched, in order
};

struct LevelReplayOptions {
    AppOptions app;            // data folder, asset root, seed
    float frameTime = 1.0f / 60;
    bool useHint = true;       // false: no taps at all
    double extraSeconds = 5;   // level time played past the time limit before giving up
};

LevelReplayResult ReplayLevel(int subLevelId, const LevelReplayOptions& options);

}  // namespace ww
