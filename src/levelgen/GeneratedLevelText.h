// The printed forms of a generated level: the level file (what the editor and the game open) and the
// one-line summary of how it was made.
#pragma once

#include <string>

#include "levelgen/LevelGenerator.h"

namespace ww {

std::string GeneratedLevelText(const GeneratedLevel& level);
// "seed 17 d2 balloon-roof: ok, tries 2, pieces 3, decoys 1, taps 2, 5.20 s, jitter 100 %, window 1.20 s, trials 212".
std::string GeneratedLevelSummary(const GeneratedLevel& level);

}  // namespace ww
