// How the editor screen (EditorSession) and the rest of the level-making flow meet. The flow opens the
// editor for a new level, a level of the player's, a copy of a main level, and again after a test play;
// the editor keeps its own state (document, undo history, selection) while the game scene plays the test,
// so coming back finds it as it was. The editor's host (made here) calls the rest: every change saved,
// test play, check, share, leave to My levels.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "level/CustomLevel.h"

namespace ww {

// How the last test play of the level ended.
struct TestOutcome {
    bool played = false;
    bool won = false;
    bool replayed = false;          // the attempt was the replay of the level's solution (the free hint)
    bool recorded = false;          // its taps became the level's solution
    int stars = 0;
    double seconds = 0;             // countdown seconds used
    std::vector<HintStep> taps;     // the removal taps of the attempt, in level seconds
};

struct EditorOpening {
    CustomLevel level;              // as saved (its id set: every change is saved under it)
    bool returning = false;         // back from a test play: the editor keeps the state it had
    std::optional<TestOutcome> test;
};

namespace EditorFlow {

// Opens the editor on the level (the editor's scene follows); returning keeps the editor's state when it
// was on the same level. A test outcome shows as the editor's notice.
bool OpenEditor(const EditorOpening& opening, std::string& error);
// Back from the editor: the level saved, My levels shown.
void Leave(const CustomLevel& level);

// The editor's changes: saved at once (atomically, by the store). The solution is the level's own, kept
// from the store while its pieces are all still there (and dropped when one of them is gone).
bool Save(CustomLevel& level, std::string& error);
// One tap from the editor: the level as it stands is saved and played with its countdown and result; the
// result's back button (or the back key) returns to the editor as it was.
bool TestPlay(const CustomLevel& level, std::string& error);
// Called when a test play ends: a won attempt (not the solution's replay) with taps records them as the
// level's solution.
void TestEnded(const CustomLevel& level, TestOutcome outcome);
// The menu scene came back from a test play: the editor opens again. False when there is nothing to
// return to (the menu then shows as usual).
bool ReturnFromTest(std::string& error);
const std::optional<TestOutcome>& LastTest();
// The level last handed to a test play (its id names it in the store).
const std::string& TestedId();

// The share dialog for the level (the check's report, the check, export, share code); with check, the
// check starts at once.
bool OpenShare(const CustomLevel& level, bool check, std::string& error);

// Whether every step of a solution taps a piece the prefab still has (the first name of its path below the
// level root: the editor's piece; a part inside a mechanism is the level file's to check).
bool SolutionFits(const std::string& prefab, const std::vector<HintStep>& solution);

}  // namespace EditorFlow

}  // namespace ww
