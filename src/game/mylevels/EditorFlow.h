// How the editor screen and the rest of the level-making flow meet. The editor registers how it is opened
// on a level; the flow opens it for a new level, a level of the player's, a copy of a main level, and again
// after a test play with what the editor handed over when the test started (its document, undo history,
// selection and view), so the player is back exactly where they were, in one tap.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mylevels/CustomLevelStandIn.h"

namespace ww {

// How the last test play of the level ended.
struct TestOutcome {
    bool played = false;                 // a test play ran (false: left before the level started)
    bool won = false;
    int stars = 0;
    double seconds = 0;                  // countdown seconds used
    std::vector<HintStep> taps;          // the removal taps of the attempt, in level seconds
};

struct EditorOpening {
    CustomLevel level;                   // as saved (its id set: every change is saved under it)
    std::any resume;                     // empty for a fresh opening; else what the editor gave TestPlay
    std::optional<TestOutcome> test;     // set when coming back from a test play
};

namespace EditorFlow {

// Set by the editor: opens it on a level. False with error when it cannot.
using Opener = std::function<bool(EditorOpening opening, std::string& error)>;
void SetOpener(Opener opener);
bool HasEditor();
bool OpenEditor(EditorOpening opening, std::string& error);

// From the editor, in one tap: play the level as it stands now, with its countdown and result; the
// result's back button (or the back key) returns to the editor, reopened with `resume`. A won test makes
// its taps the level's solution (saved at once) and the editor hears so in the outcome.
bool TestPlay(const CustomLevel& level, std::any resume, std::string& error);
// Whether a test play started from the editor is running or about to.
bool Testing();
// The last test's outcome (for the bot).
const std::optional<TestOutcome>& LastTest();

// From the editor: the share dialog for the level (its check report, the check, export and the share
// code); the level is saved first.
bool OpenShare(const CustomLevel& level, std::string& error);

}  // namespace EditorFlow

}  // namespace ww
