// SIGTERM and SIGINT as a request to quit: every program of the game (the game, the bot, level-check)
// ends the way it does on quit, saving what it saves then, instead of being killed mid-write or, in a
// program that reads no window events, not stopping at all. GameApp installs the handlers when it
// starts and turns a signal into QuitRequested at the next frame.
#pragma once

namespace ww {

// Installs the handlers (once; again is harmless). Not in the browser build, which has no signals.
void InstallStopSignals();
// The signal that asked to stop (SIGTERM or SIGINT), 0 when none came.
int StopSignal();
// The exit code of a program stopped by it: 128 + the signal's number, as a shell reports one.
inline int StopExitCode(int signal) {
    return 128 + signal;
}

}  // namespace ww
