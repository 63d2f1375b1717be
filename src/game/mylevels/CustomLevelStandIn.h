// Stand-in until the level file lands: the agreed shape of a level that is not a main level.
#pragma once

#include <string>
#include <vector>

#include "level/HintStep.h"

namespace ww {

struct CustomLevel {
    std::string id;
    std::string title;
    int backdrop = 1;
    float limitTime = 20;
    float fullStarRange = 5;
    std::string prefab;
    std::vector<HintStep> solution;
};

}  // namespace ww
