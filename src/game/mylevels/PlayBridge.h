// Where My levels and the editor hand one of the player's levels to the game (CustomLevelPlay: its own
// countdown, no hints spent, no coins paid, nothing of the main progress touched) and hear how it ended:
// a level played from the list keeps its best stars with it; a test play from the editor that is won
// makes the attempt's taps the level's solution.
#pragma once

#include <string>

#include "level/CustomLevel.h"
#include "level/CustomLevelPlay.h"

namespace ww {

namespace PlayBridge {

bool Play(const CustomLevel& level, CustomLevelOrigin origin, std::string& error);

}  // namespace PlayBridge

}  // namespace ww
