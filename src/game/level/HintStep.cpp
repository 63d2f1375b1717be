#include "level/HintStep.h"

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
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) return std::nullopt;
    std::vector<HintStep> out;
    for (const auto& item : parsed) {
        if (!item.is_object()) return std::nullopt;
        auto name = item.find("name");
        auto time = item.find("time");
        if (name == item.end() || !name->is_string() || time == item.end() || !time->is_number())
            return std::nullopt;
        out.push_back({name->get<std::string>(), time->get<double>()});
    }
    return out;
}

}  // namespace ww
