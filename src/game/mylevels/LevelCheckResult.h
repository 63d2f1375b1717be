// The outcome of the puzzle check of one of the player's levels, as the check hands it to the game: each
// broken rule by its name with the numbers and names its plain-words sentence needs, and a sentence for
// the designers. Kept with the level (MyLevelChecks) for the level exactly as it was checked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ww {

struct CheckFailure {
    std::string rule;               // the rule's name in the quality rules ("no-tap-loses")
    std::vector<std::string> args;  // what the rule's sentence fills in ({0}, {1}, ...)
    std::string detail;             // the designers' words (English), shown for a rule without a sentence
    bool operator==(const CheckFailure&) const = default;
};

struct LevelCheckResult {
    bool ran = false;               // the check ran to its end (false: error says why not)
    std::string error;
    std::vector<CheckFailure> failures;
    std::string summary;            // "pieces 3, decoys 1, taps 2, ..."
    bool Passed() const { return ran && error.empty() && failures.empty(); }
    bool operator==(const LevelCheckResult&) const = default;

    std::string ToJson() const;
    // False with error set when the text is not a check result.
    static bool FromJson(std::string_view text, LevelCheckResult& out, std::string& error);
};

// The report in the player's language: one sentence per broken rule ("Won by waiting: ..."), from the
// dictionary's "MyLevels.Rule.<name>"; a rule the dictionary has no sentence for shows its name and the
// designers' words.
std::vector<std::string> PlainWords(const LevelCheckResult& result);

}  // namespace ww
