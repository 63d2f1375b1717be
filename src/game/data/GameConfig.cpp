/*
 * Checks the texts of the configuration and reads typed values from it, with a fallback for
 * optional keys and a logged error for required ones. MissingRequiredKey and CheckValue return a
 * text that is empty when nothing is wrong. The getters in the header go through Int, Float,
 * RequiredInt and RequiredString, which accept a null service. The two Required readers turn a
 * missing-key exception into a report and an empty result, so the caller carries on.
 */
#include "data/GameConfig.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "engine/FloatChars.h"
#include "engine/Log.h"
#include "framework/ConfigService.h"

namespace ww {

// Goes through RequiredKeys in their listed order, so with several keys absent only the earliest
// is named.
std::string GameConfig::MissingRequiredKey(const ConfigService& config) {
    for (std::string_view key : RequiredKeys)
        if (!config.HasConfig(key)) return std::string(key);
    return {};
}

std::string GameConfig::CheckValue(std::string_view key, std::string_view value) {
    static constexpr std::string_view wholeKeys[] = {
        DefaultOwnCoinKey, DefaultHintCountKey, DefaultPrizeCountKey, DefaultSkinKey, SpinTimesGotSkinKey,
        PassLvCountKey,    RetryCountKey,       HintCountKey,         ClosePrizeCountKey, EnterSkinCountKey,
        WatchAdRewardCionsKey};
    static constexpr std::string_view numberKeys[] = {DefaultOwnDollerKey, MaxOnlineRewardTimeKey,
                                                      MaxOfflineRewardCoinKey};
    bool whole = std::find(std::begin(wholeKeys), std::end(wholeKeys), key) != std::end(wholeKeys);
    bool number = std::find(std::begin(numberKeys), std::end(numberKeys), key) != std::end(numberKeys);
    if (!whole && !number) return {};
    // As the configuration service reads it: spaces around, a '+' in front.
    size_t first = value.find_first_not_of(' ');
    size_t last = value.find_last_not_of(' ');
    std::string_view t = first == std::string_view::npos ? std::string_view() : value.substr(first, last - first + 1);
    // std::from_chars does not accept a leading '+', so it is dropped here: " +5 " is checked as
    // "5". A lone "+" leaves nothing and is refused below.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    const char* end = t.data() + t.size();
    bool ok = false;
    if (whole) {
        int i = 0;
        auto r = std::from_chars(t.data(), end, i);
        // The parse must use up the whole text: "1.5" stops at the point and is refused as a whole
        // number, and a value too big for int fails through r.ec.
        ok = !t.empty() && r.ec == std::errc() && r.ptr == end;
    } else {
        float f = 0;
        auto r = FloatFromChars(t.data(), end, f);
        ok = !t.empty() && r.ec == std::errc() && r.ptr == end && std::isfinite(f);
    }
    if (!ok)
        return "'" + std::string(key) + "' is \"" + std::string(value) + "\", not " +
               (whole ? "a whole number" : "a number (the decimal point is '.')");
    // Counts, amounts and times of the game: from 0 (the default skin from 1) to the most the game keeps.
    double v = whole ? static_cast<double>(std::atoi(std::string(t).c_str())) : std::strtod(std::string(t).c_str(), nullptr);
    // The upper limit for decimals is the largest float below a billion; 999'999'999 itself would
    // round up to 1'000'000'000 as a float.
    double lo = key == DefaultSkinKey ? 1 : 0, hi = whole ? 999'999'999.0 : 999'999'936.0;
    if (v < lo || v > hi) {
        char range[64];
        // Nine digits print the limits in full, so a default skin of 0 reads "0 is outside 1 to
        // 999999999".
        std::snprintf(range, sizeof range, "%.9g is outside %.9g to %.9g", v, lo, hi);
        return "'" + std::string(key) + "': " + range;
    }
    return {};
}

int GameConfig::Int(const ConfigService* c, std::string_view key, int fallback) {
    return c ? c->GetInt(key, fallback) : fallback;
}

float GameConfig::Float(const ConfigService* c, std::string_view key, float fallback) {
    return c ? c->GetFloat(key, fallback) : fallback;
}

void GameConfig::ReportMissing(std::string_view key, const std::string& message) {
    std::string text = message + " (a required key of " + std::string(Name) + ": '" + std::string(key) + "')";
    if (s_log) {
        s_log->Error(text);
    } else {
        std::fprintf(stderr, "[error] %s\n", text.c_str());
    }
}

int GameConfig::RequiredInt(const ConfigService* c, std::string_view key) {
    // A null service gives 0 without a report; only a key that a present service lacks is logged.
    if (!c) return 0;
    try {
        return c->GetInt(key);
    } catch (const ConfigMissingError& e) {
        ReportMissing(key, e.what());
        return 0;
    }
}

std::string GameConfig::RequiredString(const ConfigService* c, std::string_view key) {
    if (!c) return {};
    try {
        return c->GetString(key);
    } catch (const ConfigMissingError& e) {
        ReportMissing(key, e.what());
        return {};
    }
}

}  // namespace ww
