// One recorded removal tap of a level's solution: the tapped object's path below the level root and the
// level time of the tap. Hint files and the "HintSteps" procedure variable hold a JSON array of these,
// each {"name":...,"time":...} in that member order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

struct HintStep {
    std::string name;
    // Seconds of level time: a sum of physics steps, kept in double like the level clock it is compared
    // with.
    double time = 0;

    bool operator==(const HintStep&) const = default;

    // Compact JSON of the list.
    static std::string ToJson(const std::vector<HintStep>& steps);
    // Null when the text is not a JSON array of step objects; blank text is an empty list.
    static std::optional<std::vector<HintStep>> FromJson(std::string_view text);
    // A level's hint file can be replayed: at least one step, each with a name and a time from 0 to the
    // level's countdown (limitSeconds), no step before the one ahead of it. False with the reason,
    // naming the file and the step (counted from 1).
    static bool CheckReplay(const std::vector<HintStep>& steps, double limitSeconds, const std::string& file,
                            std::string& why);
};

}  // namespace ww
