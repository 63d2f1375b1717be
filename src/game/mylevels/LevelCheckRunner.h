// Runs the puzzle check of one level in the background, so the screen keeps drawing while hundreds of
// trials play: the game's own program is started again as a helper process ("--check-level IN OUT"), plays
// the trials headless in a game of its own, and writes its answer; the runner looks for it once a frame.
// Where no helper can be started (the browser), Supported() is false and the screens say so.
#pragma once

#include <string>
#include <vector>

#include "app/HelperRun.h"
#include "mylevels/LevelCheckResult.h"

namespace ww {

class LevelCheckRunner {
public:
    // The program that is started as the helper ("PROGRAM --check-level IN OUT OPTIONS...") and the options
    // that choose the same game content. Set by the program at start; empty: no helper.
    static void SetHelperCommand(std::vector<std::string> command);
    static bool Supported();

    LevelCheckRunner() = default;
    ~LevelCheckRunner();
    LevelCheckRunner(const LevelCheckRunner&) = delete;
    LevelCheckRunner& operator=(const LevelCheckRunner&) = delete;

    // Starts checking the level (its file text); a check still running is stopped first. False with error.
    bool Start(const std::string& levelFileText, std::string& error);
    bool Running() const { return m_run.Running(); }
    // Once the helper has ended: true, with the result (an error result when it failed or said nothing).
    bool Poll(LevelCheckResult& result);
    // Stops the helper and forgets the check.
    void Cancel();
    // Seconds since the check started.
    double Elapsed() const;
    // Blocks until the helper ends or seconds pass (the bot; the game never waits); true when it ended.
    bool Wait(double seconds, LevelCheckResult& result);

private:
    HelperRun m_run;
    std::string m_dir;
    double m_started = 0;
};

}  // namespace ww
