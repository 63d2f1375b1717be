// A tap plan: which removable pieces a trial taps and when, on the level clock. Written on command lines
// as "Name@1.20,Planks/Plank2@3.5" and read from hint files; both readers refuse what cannot be played
// (a time that is not a number, negative, or earlier than the tap before it in a hint file) with a
// message naming the place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

struct PlannedTap {
    std::string name;  // the piece's path below the level root
    double time = 0;   // level seconds

    bool operator==(const PlannedTap&) const = default;
};

struct TapPlan {
    // No level lasts longer: a later tap is refused (and a trial is bounded by it).
    static constexpr double MaxSeconds = 600;

    std::vector<PlannedTap> taps;

    bool operator==(const TapPlan&) const = default;
    bool Empty() const { return taps.empty(); }
    // The taps in time order; taps at one moment keep their order.
    TapPlan Sorted() const;
    // Every tap moved by seconds (kept at or after the level's start).
    TapPlan Shifted(double seconds) const;
    // The time of the last tap; 0 for no tap.
    double LastTime() const;
    // "Name@1.20,Other@3.50"; "" for no tap.
    std::string ToText() const;

    // Parses "Name@1.2,Other@3.5" (spaces around items allowed; "" is no tap). Null, error set, on a
    // malformed item.
    static std::optional<TapPlan> Parse(std::string_view text, std::string& error);
    // Reads the JSON text of a hint file. `where` names the file in errors. A broken file, no steps, a
    // step without a name, a time that is negative or not a number, or a time earlier than the step
    // before it are errors naming the step.
    static std::optional<TapPlan> FromHintText(std::string_view text, const std::string& where, std::string& error);
};

}  // namespace ww
