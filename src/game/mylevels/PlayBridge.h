// Where My levels and the editor hand a level to the game and get it back: the level played (its own
// countdown, stars kept apart, no hints spent, no coins paid), and a new level's first prefab.
#pragma once

#include <string>

#include "mylevels/CustomLevelStandIn.h"

namespace ww {

namespace PlayBridge {

enum class Origin { MyLevels, EditorTest };

bool Play(const CustomLevel& level, Origin origin, std::string& error);
// A new level: the figure on a ledge above the pool, on backdrop 1..4.
std::string NewLevelPrefab(int backdrop);

}  // namespace PlayBridge

}  // namespace ww
