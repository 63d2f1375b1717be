// The puzzle check as a player's level gets it: the rules' failures turned into what the game's plain-words
// report needs (each rule's numbers and names), for the editor's check and the share buttons.
#pragma once

#include <vector>

#include "levellab/QualityMeasure.h"
#include "levellab/QualityRules.h"
#include "level/CustomLevel.h"
#include "mylevels/LevelCheckResult.h"

namespace ww {

// Plays the check's trials (the fast set) on a player's level and judges it by the rules of a level after
// the first three: the answer the game's report shows.
LevelCheckResult CheckPlayerLevel(LevelLab& lab, const CustomLevel& level);

// The failures of a measured level, each with the arguments of its sentence ("MyLevels.Rule.<name>").
LevelCheckResult ToCheckResult(const QualityMeasure& m, const std::vector<RuleFailure>& failures);

}  // namespace ww
