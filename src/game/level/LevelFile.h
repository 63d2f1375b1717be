// The level file: one level that is not a main level as one JSON text, for the player's own levels on
// disk, export and import, and (compressed) the share code. docs/level-format.md describes it.
//
//   {"format": "wickwater-level", "version": 1, "title": "...", "backdrop": 2, "limitTime": 20,
//    "fullStarRange": 5, "solution": [{"name": "Board", "time": 0.5}], "level": {prefab root}}
//
// Reading checks everything a hostile or broken file could hold before the game builds anything from
// it, and refuses it with one clear message naming the place.
#pragma once

#include <string>
#include <string_view>

#include "level/CustomLevel.h"

namespace ww {

class LevelFile {
public:
    static constexpr const char* Format = "wickwater-level";
    static constexpr int Version = 1;

    // The file's text (the level's id is not part of it: whoever keeps the file names it).
    static std::string Write(const CustomLevel& level);
    // Reads a file into level (its id left as it was). False, with error saying what and where, for
    // anything that is not a level this game can play.
    static bool Read(std::string_view text, CustomLevel& level, std::string& error);
};

}  // namespace ww
