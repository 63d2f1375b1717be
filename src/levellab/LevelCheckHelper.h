// The helper process that checks a player's level in the background: the game (or the bot) started again
// as "PROGRAM --check-level IN OUT [--assets DIR]" reads the level file IN, plays the check's trials in a
// headless game of its own and writes the answer (LevelCheckResult as JSON) to OUT, through a temporary
// file renamed into place, so the game never reads half an answer.
#pragma once

#include <string>

#include "shell/AppOptions.h"

namespace ww {

// When argv asks for the helper: runs it and sets exitCode (0 when an answer was written). False when the
// program was started for something else.
bool RunLevelCheckHelper(int argc, char** argv, int& exitCode);
// Tells the game how to start the helper: this program, with the content options of these options.
void InstallLevelCheckHelper(const AppOptions& options);

}  // namespace ww
