// What a level declares about itself to the quality rules, one line per level in a small text file:
//
//   # id  flags                reason
//   4     intro                the fan's first level: one piece, one idea
//   31    cycle=4.2,pending    the shield's shuttle takes 4.2 s there and back
//
// Flags (comma-separated, "-" for none): intro (a teaching level: a single piece may win), together (its
// idea is two taps at once: pairs may win), cycle=SECONDS (a machine that moves by itself: the late start
// is one cycle instead of 3 s), pending (being reworked: its failures are printed but pass). The reason
// is required. '#' starts a comment; blank lines are skipped.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ww {

struct LevelDeclaration {
    bool intro = false;
    bool together = false;
    bool pending = false;
    double cycle = 0;  // seconds; 0: none declared
    std::string reason;
    int line = 0;
};

struct LevelDeclarations {
    std::map<int, LevelDeclaration> levels;

    // The declaration of a level; a default one (nothing declared) when it has no line.
    LevelDeclaration Of(int id) const;
    int IntroCount() const;

    // Null with "FILE:LINE: what is wrong" in error on a bad line (unknown flag, bad id or cycle, a level
    // declared twice, no reason).
    static std::optional<LevelDeclarations> Parse(std::string_view text, const std::string& file, std::string& error);
    static std::optional<LevelDeclarations> Load(const std::string& path, std::string& error);
};

}  // namespace ww
