// Playing a level that is not a main level. The caller (the player's level list, the editor's test play,
// the day's puzzle) hands the level over here and the game changes to the game scene as for a sub level;
// the game procedure then builds the level from its prefab text, runs its countdown, offers its recorded
// solution as a free hint, and at the end reports the result to the caller instead of touching the main
// progress, coins, hints, keys, chests or missions. The way back (the level menu's level-list button, the
// result screen's Levels button and back key) returns to the caller's screen: the menu scene with the
// origin's intent.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level/CustomLevel.h"

namespace ww {

enum class CustomLevelOrigin { MyLevels, EditorTest, Daily };

struct CustomLevelResult {
    std::string id;
    bool won = false;
    int stars = 0;         // 0..3, as for a sub level
    float seconds = 0;     // countdown seconds used
    bool hinted = false;   // the attempt was the solution's replay
    std::vector<HintStep> steps;  // the attempt's removal taps on the level clock: a won attempt's are a solution
    std::string error;     // the level could not be played (its prefab did not build); won is false
};

class CustomLevelPlay {
public:
    using EndCallback = std::function<void(const CustomLevelResult&)>;
    // The "SelectSubLvId" that means "the custom level held here" to the game procedure.
    static constexpr int SubLevelId = -1;

    // Holds the level and its caller, sets the procedure variables and changes to the game scene.
    // False (error set) when the game is not running or the level is null.
    static bool Start(std::shared_ptr<const CustomLevel> level, CustomLevelOrigin origin, EndCallback onEnd,
                      std::string& error);
    // Holds the level without changing the scene (for a caller that changes it itself).
    static void Hold(std::shared_ptr<const CustomLevel> level, CustomLevelOrigin origin, EndCallback onEnd);
    // The level being played (null when none is held).
    static std::shared_ptr<const CustomLevel> Current();
    static CustomLevelOrigin Origin();
    // Forgets the level and the caller.
    static void Clear();

    // Called by the game once per finished attempt (not for one left by "back"): keeps it as Last() and
    // passes it to the caller's callback.
    static void Report(const CustomLevelResult& result);
    // The result of the last finished attempt since start-up (id empty when none).
    static const CustomLevelResult& Last();

    // The menu scene's "Intent" that brings back the caller's screen: "MyLevels", "EditorTest", "Daily".
    static const char* ReturnIntent(CustomLevelOrigin origin);
};

}  // namespace ww
