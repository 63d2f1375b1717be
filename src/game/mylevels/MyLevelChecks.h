// The puzzle check's outcome kept for each of the player's levels (in the settings, "MyLevels.Check.<id>"),
// together with a fingerprint of the level as it was checked: any change to the level (a moved piece, a
// new solution) makes it unchecked again, so only the level that passed can be shared.
#pragma once

#include <optional>
#include <string>

#include "level/CustomLevel.h"
#include "mylevels/LevelCheckResult.h"
#include "mylevels/MyLevelRow.h"

namespace ww {

namespace MyLevelChecks {

// The fingerprint of a level's file text (hex of a 64-bit FNV-1a hash).
std::string Fingerprint(const std::string& fileText);
// Where the level stands: no solution, unchecked (or changed since), failed, shareable.
ShareState StateOf(const CustomLevel& level);
// The check kept for the level as it is now; nothing when it was never checked or has changed since.
std::optional<LevelCheckResult> ResultFor(const CustomLevel& level);
void Remember(const CustomLevel& level, const LevelCheckResult& result);
void Forget(const std::string& id);

}  // namespace MyLevelChecks

}  // namespace ww
