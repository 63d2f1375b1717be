/*
 * Reads a list of timed taps from two kinds of text, a comma-separated NAME@SECONDS line and a
 * JSON hint, and makes sorted or shifted copies of it. Both readers stop at the first bad entry,
 * describe it in error, counting from 1, and return nothing. They differ on order: Parse takes
 * times as they come, so Sorted may be needed after it, while FromHintText refuses a step earlier
 * than the one before.
 */
#include "levellab/TapPlan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/FloatChars.h"

namespace ww {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The whole text must be the number: "1.5s" stops short of the end and fails. The finite test
// keeps infinity and NaN out of the range check in Parse, which NaN would slip through.
bool ParseSeconds(std::string_view s, double& out) {
    s = Trim(s);
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = FloatFromChars(s.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

TapPlan TapPlan::Sorted() const {
    TapPlan out = *this;
    // Stable, so taps planned for the same moment keep the order they were written in.
    std::stable_sort(out.taps.begin(), out.taps.end(),
                     [](const PlannedTap& a, const PlannedTap& b) { return a.time < b.time; });
    return out;
}

TapPlan TapPlan::Shifted(double seconds) const {
    TapPlan out = *this;
    // Times stop at 0, which can close gaps: shifted by -0.5, taps at 0.3 and 0.9 land on 0 and
    // 0.4.
    for (PlannedTap& t : out.taps) t.time = std::max(0.0, t.time + seconds);
    return out;
}

double TapPlan::LastTime() const {
    double last = 0;
    for (const PlannedTap& t : taps) last = std::max(last, t.time);
    return last;
}

// Rounds to hundredths, so reading the text back with Parse turns 1.234 into 1.23.
std::string TapPlan::ToText() const {
    std::string s;
    char buf[32];
    for (const PlannedTap& t : taps) {
        std::snprintf(buf, sizeof buf, "@%.2f", t.time);
        s += (s.empty() ? "" : ",") + t.name + buf;
    }
    return s;
}

std::optional<TapPlan> TapPlan::Parse(std::string_view text, std::string& error) {
    TapPlan plan;
    text = Trim(text);
    // No text is a valid plan without taps, not an error.
    if (text.empty()) return plan;
    size_t index = 0;
    while (true) {
        size_t comma = text.find(',');
        std::string_view item = Trim(text.substr(0, comma));
        ++index;
        size_t at = item.rfind('@');
        if (at == std::string_view::npos || at == 0) {
            error = "tap " + std::to_string(index) + " \"" + std::string(item) + "\" is not NAME@SECONDS";
            return std::nullopt;
        }
        PlannedTap tap{std::string(Trim(item.substr(0, at))), 0};
        if (!ParseSeconds(item.substr(at + 1), tap.time) || tap.time < 0 || tap.time > MaxSeconds) {
            error = "tap " + std::to_string(index) + " \"" + std::string(item) +
                    "\": the time is not a number of seconds from 0 to " + std::to_string(static_cast<int>(MaxSeconds));
            return std::nullopt;
        }
        plan.taps.push_back(std::move(tap));
        if (comma == std::string_view::npos) break;
        // After a trailing comma the rest is empty, and the next round rejects it as a tap without
        // "@".
        text.remove_prefix(comma + 1);
    }
    return plan;
}

std::optional<TapPlan> TapPlan::FromHintText(std::string_view text, const std::string& where, std::string& error) {
    if (Trim(text).empty()) {
        error = where + ": the hint file is empty";
        return std::nullopt;
    }
    // The last argument turns exceptions off; broken JSON comes back as a discarded value instead.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        error = where + ": not a JSON list of steps";
        return std::nullopt;
    }
    if (doc.empty()) {
        error = where + ": the hint has no steps";
        return std::nullopt;
    }
    TapPlan plan;
    for (size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& step = doc[i];
        std::string at = where + ": step " + std::to_string(i + 1);
        // The order matters: [] on a const JSON object requires that the key exists, so contains
        // has to come first.
        if (!step.is_object() || !step.contains("name") || !step["name"].is_string() ||
            step["name"].get<std::string>().empty()) {
            error = at + " has no name";
            return std::nullopt;
        }
        if (!step.contains("time") || !step["time"].is_number()) {
            error = at + " has no time";
            return std::nullopt;
        }
        double time = step["time"].get<double>();
        if (!std::isfinite(time) || time < 0) {
            error = at + " has a negative time";
            return std::nullopt;
        }
        if (time > MaxSeconds) {
            error = at + " lies beyond " + std::to_string(static_cast<int>(MaxSeconds)) + " s";
            return std::nullopt;
        }
        // Equal times are allowed, for taps made together. The last tap stored is the step before
        // this one, so the finished plan is in time order.
        if (!plan.taps.empty() && time < plan.taps.back().time) {
            char buf[96];
            std::snprintf(buf, sizeof buf, " goes back in time (%.2f s after %.2f s)", time, plan.taps.back().time);
            error = at + buf;
            return std::nullopt;
        }
        plan.taps.push_back({step["name"].get<std::string>(), time});
    }
    return plan;
}

}  // namespace ww
