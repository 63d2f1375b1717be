// The level file: one level that is not a main level as one JSON text, for the player's own levels on
// disk, export and import, and (compressed) the share code. docs/level-format.md describes it.
//
//   {"format": "wickwater-level", "version": 1, "title": "...", "backdrop": 2, "limitTime": 20,
//    "fullStarRange": 5, "solution": [{"name": "Board", "time": 0.5}], "level": {prefab root}}
//
// Reading checks everything a hostile or broken file could hold before the game builds anything from
// it, and refuses it with one clear message naming the place.
#pragma once

#include <string>
#include <string_view>

#include "level/CustomLevel.h"

namespace ww {

class PrefabLibrary;

// What kind of problem refused a file or a code, for a message in the player's language (ProblemKey);
// the error text says the detail.
enum class LevelFileProblem { None, NotALevelFile, FromANewerGame, TooLarge, Broken, NotACode, CodeDamaged };

class LevelFile {
public:
    static constexpr const char* Format = "wickwater-level";
    static constexpr int Version = 1;

    // The file's text (the level's id is not part of it: whoever keeps the file names it).
    static std::string Write(const CustomLevel& level);
    // Reads a file into level (its id left as it was). False, with error saying what and where, for
    // anything that is not a level this game can play.
    static bool Read(std::string_view text, CustomLevel& level, std::string& error,
                     LevelFileProblem* problem = nullptr);

    // What only building the level shows: every field of the right kind for its component, every link
    // (a switch's target, a rope's ends, a fan's cover, a path's points) to an object that exists, a figure
    // to win with, and every solution step naming a removable piece. Builds the level once, away from any
    // scene. False with the build's first messages.
    static bool Check(const CustomLevel& level, PrefabLibrary& prefabs, std::string& error,
                      LevelFileProblem* problem = nullptr);
    // Read, then Check: what an import does with a file from elsewhere.
    static bool Import(std::string_view text, CustomLevel& level, PrefabLibrary& prefabs, std::string& error,
                       LevelFileProblem* problem = nullptr);

    // The share code: the file without spaces, deflated, with a check of the text, in the URL-safe base64
    // alphabet behind "WWL1-" (spaces and line breaks in a pasted code are skipped). A code that does not
    // decode, whose check fails (a mistyped letter) or whose level the game cannot read is refused with
    // a message that says which.
    static constexpr const char* ShareCodePrefix = "WWL";
    static std::string ToShareCode(const CustomLevel& level);
    static bool FromShareCode(std::string_view code, CustomLevel& level, std::string& error,
                              LevelFileProblem* problem = nullptr);

    // The dictionary key of a problem's message ("LevelFile.Newer"; "LevelFile.Broken" takes the error
    // text as {0}); empty for None.
    static const char* ProblemKey(LevelFileProblem problem);

    // Limits of a file, for the docs and tests.
    static constexpr size_t MaxBytes = 256 * 1024;
    static constexpr int MaxObjects = 1000;
    static constexpr int MaxBuiltObjects = 5000;  // with the figure's and mechanisms' own objects

private:
    static bool CheckBuilt(const CustomLevel& level, PrefabLibrary& prefabs, std::string& error);
    static bool ReadShareCode(std::string_view code, CustomLevel& level, std::string& error, LevelFileProblem* problem);
};

}  // namespace ww
