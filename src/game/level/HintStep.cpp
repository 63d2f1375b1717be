/*
 * Converts recorded taps to and from JSON and decides whether a list of them can be replayed.
 * FromJson judges the shape of the text alone; CheckReplay judges the values against a countdown.
 * A caller therefore needs both before a replay, as HintProcedure does in LoadHintStepSuccess and
 * UseSteps.
 */
#include "level/HintStep.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace ww {

std::string HintStep::ToJson(const std::vector<HintStep>& steps) {
    // ordered_json keeps "name" before "time", the order the hint files have always had.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const HintStep& s : steps)
        array.push_back({{"name", s.name}, {"time", s.time}});
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);  // names are any bytes
}

std::optional<std::vector<HintStep>> HintStep::FromJson(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::vector<HintStep>{};
    // With exceptions off, bad JSON comes back as a discarded value, which the next line turns
    // into null.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) return std::nullopt;
    std::vector<HintStep> out;
    for (const auto& item : parsed) {
        // One bad item refuses the whole list, while extra members of an item are ignored.
        if (!item.is_object()) return std::nullopt;
        auto name = item.find("name");
        auto time = item.find("time");
        if (name == item.end() || !name->is_string() || time == item.end() || !time->is_number())
            return std::nullopt;
        out.push_back({name->get<std::string>(), time->get<double>()});
    }
    return out;
}

bool HintStep::CheckReplay(const std::vector<HintStep>& steps, double limitSeconds, const std::string& file,
                           std::string& why) {
    auto number = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", v);
        return std::string(buf);
    };
    // The comma expression stores the reason and then returns false.
    if (steps.empty()) return why = file + ": no steps (an empty hint file cannot be replayed)", false;
    for (size_t i = 0; i < steps.size(); ++i) {
        const HintStep& s = steps[i];
        std::string step = file + ": step " + std::to_string(i + 1) + " (\"" + s.name + "\")";
        if (s.name.empty()) return why = file + ": step " + std::to_string(i + 1) + ": the name is empty", false;
        // Infinity and NaN are tested by name, since NaN would pass each of the comparisons below.
        if (!std::isfinite(s.time) || s.time < 0)
            return why = step + ": time " + number(s.time) + " is below 0", false;
        if (s.time > limitSeconds)
            return why = step + ": time " + number(s.time) + " is beyond the level's countdown of " +
                         number(limitSeconds) + " s",
                   false;
        // Equal times are allowed. The message counts from 1, so i is the number of the step
        // before.
        if (i > 0 && s.time < steps[i - 1].time)
            return why = step + ": time " + number(s.time) + " comes before step " + std::to_string(i) + "'s " +
                         number(steps[i - 1].time) + " (steps go in the order they were tapped)",
                   false;
    }
    return true;
}

}  // namespace ww
