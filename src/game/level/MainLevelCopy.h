// A main level as a level that is not one: its prefab text, countdown, three-star range and recorded hint,
// to start a player's own level from, or to play a main level's asset through the custom-level path.
// Needs the running game (its tables and package).
#pragma once

#include <string>

#include "level/CustomLevel.h"

namespace ww {

class MainLevelCopy {
public:
    // The copy of sub level `subLevelId`: id empty (the caller names it), title "LEVEL 1-3", the backdrop
    // of its main level. False with error naming the row or file that is missing or broken.
    static bool Make(int subLevelId, CustomLevel& out, std::string& error);
};

}  // namespace ww
