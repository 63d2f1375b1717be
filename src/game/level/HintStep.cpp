#include "level/HintStep.h"

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace ww {

namespace {

// The shortest text that reads back as the same float, so 1.02f is written 1.02 and not as the double
// it widens to (1.0199999809265137).
double ShortestDouble(float f) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, f);
    if (ec != std::errc()) return f;
    *end = 0;
    return std::strtod(buf, nullptr);
}

}  // namespace

std::string HintStep::ToJson(const std::vector<HintStep>& steps) {
    // ordered_json keeps "name" before "time", the order the hint files have always had.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const HintStep& s : steps)
        array.push_back({{"name", s.name}, {"time", ShortestDouble(s.time)}});
    return array.dump();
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
        out.push_back({name->get<std::string>(), time->get<float>()});
    }
    return out;
}

}  // namespace ww
