/*
 * Turns stored player texts into lists and maps, in a strict and a lenient way. The Parse
 * functions let nlohmann::json read the whole text and give up at the first element that does not
 * fit. The Salvage functions search the text with regular expressions instead, so they still find
 * elements where the JSON is broken. Both ways read the ids of the unlock map through DecimalId,
 * and no state is kept between calls.
 */
#include "player/StoredJson.h"

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>

namespace ww {

namespace {

// The whole name has to be a number that fits an int: "12" gives 12, while "12a", " 12", an empty
// name and "99999999999" give null. A minus sign is accepted, so ranges are for the caller to
// check.
std::optional<int> DecimalId(const std::string& name) {
    int v = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
    if (ec != std::errc() || end != name.data() + name.size() || name.empty()) return std::nullopt;
    return v;
}

// With exceptions switched off, broken text comes back as a discarded value, which callers have to
// test before use.
nlohmann::json ParseOrDiscard(std::string_view text) {
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace

bool StoredJson::IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

std::optional<std::vector<int>> StoredJson::ParseIntList(std::string_view text) {
    if (IsBlank(text)) return std::nullopt;
    nlohmann::json j = ParseOrDiscard(text);
    if (j.is_discarded() || !j.is_array()) return std::nullopt;
    std::vector<int> out;
    for (const auto& e : j) {
        // One wrong element fails the whole list: [1, 2.5] and [1, "2"] both give null, not a list
        // with just the 1.
        if (!e.is_number_integer()) return std::nullopt;
        out.push_back(e.get<int>());
    }
    return out;
}

std::optional<std::vector<float>> StoredJson::ParseFloatList(std::string_view text) {
    if (IsBlank(text)) return std::nullopt;
    nlohmann::json j = ParseOrDiscard(text);
    if (j.is_discarded() || !j.is_array()) return std::nullopt;
    std::vector<float> out;
    for (const auto& e : j) {
        // Whole numbers are accepted too, so [1, 2.5] reads as 1.0 and 2.5.
        if (!e.is_number()) return std::nullopt;
        out.push_back(e.get<float>());
    }
    return out;
}

std::optional<StoredJson::UnlockMap> StoredJson::ParseUnlockMap(std::string_view text) {
    if (IsBlank(text)) return std::nullopt;
    nlohmann::json j = ParseOrDiscard(text);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    UnlockMap out;
    for (const auto& [mainName, subs] : j.items()) {
        std::optional<int> mainId = DecimalId(mainName);
        if (!mainId || !subs.is_object()) return std::nullopt;
        // Creates the main entry even when it has no members, so {"3":{}} gives main id 3 with an
        // empty map.
        auto& subMap = out[*mainId];
        for (const auto& [subName, stars] : subs.items()) {
            std::optional<int> subId = DecimalId(subName);
            if (!subId || !stars.is_number_integer()) return std::nullopt;
            subMap[*subId] = stars.get<int>();
        }
    }
    return out;
}

std::string StoredJson::UnlockMapToJson(const UnlockMap& map) {
    // ordered_json keeps the order of insertion, here that of the std::map, by number. The plain
    // json type sorts names as text and would put "10" before "2".
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    for (const auto& [mainId, subs] : map) {
        nlohmann::ordered_json subJson = nlohmann::ordered_json::object();
        for (const auto& [subId, stars] : subs)
            subJson[std::to_string(subId)] = stars;
        root[std::to_string(mainId)] = std::move(subJson);
    }
    return root.dump();
}

std::vector<int> StoredJson::SalvageIntList(std::string_view text) {
    // A number counts when it is whole and stands between list separators, so "1.5" or "x2" is skipped.
    static const std::regex element(R"((^|[\[,\s])(-?\d+)(?=\s*(,|\]|$)))");
    std::vector<int> out;
    std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), element); it != std::sregex_iterator(); ++it) {
        int v = 0;
        const std::string digits = (*it)[2].str();
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // Digits that do not fit an int are skipped, and the search goes on.
        if (ec == std::errc() && end == digits.data() + digits.size()) out.push_back(v);
    }
    return out;
}

std::vector<float> StoredJson::SalvageFloatList(std::string_view text) {
    static const std::regex element(R"((^|[\[,\s])(-?\d+(\.\d+)?([eE][-+]?\d+)?)(?=\s*(,|\]|$)))");
    std::vector<float> out;
    std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), element); it != std::sregex_iterator(); ++it)
        out.push_back(std::strtof((*it)[2].str().c_str(), nullptr));
    return out;
}

StoredJson::UnlockMap StoredJson::SalvageUnlockMap(std::string_view text) {
    // A group counts only with its closing brace. From {"1":{"1":3,"2":2},"2":{"1": the group of
    // main level 1 is recovered and the cut-off group 2 is lost.
    static const std::regex group(R"xx("(\d+)"\s*:\s*\{([^{}]*)\})xx");
    static const std::regex member(R"xx("(\d+)"\s*:\s*(-?\d+)\s*(?=,|$))xx");
    UnlockMap out;
    std::string s(text);
    for (auto g = std::sregex_iterator(s.begin(), s.end(), group); g != std::sregex_iterator(); ++g) {
        std::optional<int> mainId = DecimalId((*g)[1].str());
        if (!mainId) continue;
        // The entry is made before its members are read, so a group without a readable member
        // remains as an empty map.
        auto& subs = out[*mainId];
        std::string body = (*g)[2].str();
        for (auto m = std::sregex_iterator(body.begin(), body.end(), member); m != std::sregex_iterator();
             ++m) {
            std::optional<int> subId = DecimalId((*m)[1].str());
            // DecimalId also reads the star count, which may be negative here; bringing it into
            // range is left to the caller.
            std::optional<int> stars = DecimalId((*m)[2].str());
            if (subId && stars) subs[*subId] = *stars;
        }
    }
    return out;
}

}  // namespace ww
