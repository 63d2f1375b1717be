// Starting a sub level the way the menu does (the procedure variables, then the scene change to "Game"),
// for the game's --level option, the bot and the level check.
#pragma once

#include <string>

namespace ww {

class Engine;

class LevelStart {
public:
    // The sub-level id of the SUB-th level (from 1) of main level MAIN; 0 (error set) when there is none.
    static int SubLevelId(int mainLv, int subLv, std::string& error);
    // Sets "SelectMainLvId", "SelectSubLvId" and "NextScene" and changes to the scene-change procedure.
    // False (error set) when the level does not exist or the game is not running.
    static bool Play(int mainLv, int subLv, std::string& error);
    // Parses "MAIN-SUB" ("1-3").
    static bool ParseLevelName(const std::string& text, int& mainLv, int& subLv);
    // Starts the level once start-up reaches the main menu (for a program's command line).
    static void PlayWhenReady(Engine& engine, int mainLv, int subLv);
};

}  // namespace ww
