// wickwater: the game in a window. The mouse acts as touch; Escape is the back key.
#include <cstdio>

#include "level/LevelStart.h"
#include "shell/GameApp.h"
#include "shell/StopSignals.h"
#if defined(WW_LEVEL_CHECK_HELPER)
#include "levellab/LevelCheckHelper.h"
#endif

int main(int argc, char** argv) {
#if defined(WW_LEVEL_CHECK_HELPER)
    // Started again by the game to check a player's level in the background.
    if (int rc = 0; ww::RunLevelCheckHelper(argc, argv, rc)) return rc;
#endif
    ww::AppOptions options;
    std::string error;
    // Exit code 2 marks a command line that cannot be used, here and in the loop below; a game
    // that fails to start returns 1.
    if (!ww::ParseAppOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "wickwater: %s\n", error.c_str());
        return 2;
    }
    // Zero in mainLv stands for no level asked for, and is tested as such after the start.
    int mainLv = 0, subLv = 0;
    // What ParseAppOptions did not know, in command-line order. For "--seed 5 --level 1-3" rest
    // holds --level and 1-3, so the level's name is found at i + 1.
    for (size_t i = 0; i < options.rest.size(); ++i) {
        const std::string& a = options.rest[i];
        if (a == "--level") {
            if (i + 1 >= options.rest.size() || !ww::LevelStart::ParseLevelName(options.rest[i + 1], mainLv, subLv)) {
                std::fprintf(stderr, "wickwater: --level wants MAIN-SUB, e.g. --level 1-3\n");
                return 2;
            }
            // Steps over the level's name, which would otherwise come up next as an unknown
            // argument.
            ++i;
            continue;
        }
        // Reached once the options have parsed, so a bad option elsewhere on the line is reported
        // instead of the help.
        if (a == "--help" || a == "-h") {
            std::printf(
                "usage: wickwater [--data-dir DIR] [--assets DIR] [--seed N] [--size WxH] [--host NAME]\n"
                "                 [--ads on|off] [--user-source N] [--update-url URL] [--update-key HEX]\n"
                "                 [--level MAIN-SUB]\n"
                "  --data-dir DIR  where settings and logs go (default: the platform's user data folder)\n"
                "  --assets DIR    read game content from DIR instead of the built package\n"
                "  --seed N        seed the random source\n"
                "  --size WxH      window size in pixels (default 540x960)\n"
                "  --host NAME     desktop: ads, videos and toasts played in the window (default);\n"
                "                  off-android: no host application, every ad fails at once\n"
                "  --ads on|off    whether the desktop host has ads to show (default on)\n"
                "  --user-source N the user source the desktop host reports (default 1)\n"
                "  --update-url URL check this update server for newer game files before loading\n"
                "                  (default: none, unless the setting \"Setting.HotfixUrl\" names one)\n"
                "  --update-key HEX trust releases signed with this public key instead of the game's own\n"
                "  --level M-S     start straight in sub level S of main level M (e.g. 1-3); the menu\n"
                "                  follows the level\n");
            return 0;
        }
        std::fprintf(stderr, "wickwater: unknown argument \"%s\" (see --help)\n", a.c_str());
        return 2;
    }
    // Takes its own copy of the options and only stores it; SDL, the window and the engine wait
    // for Start.
    ww::GameApp app(options);
#if defined(WW_LEVEL_CHECK_HELPER)
    ww::InstallLevelCheckHelper(options);
#endif
    // Whatever Start had set up before it failed is released by app's destructor on the way out.
    if (!app.Start()) return 1;
    // Has to come after Start, which creates the engine, and before Run, which does not come back
    // while the game is running.
    if (mainLv) ww::LevelStart::PlayWhenReady(app.GetEngine(), mainLv, subLv);
    int rc = app.Run();
    // Stopped by SIGTERM or SIGINT: the game quit as from the window (it saves as the app goes).
    return ww::StopSignal() ? ww::StopExitCode(ww::StopSignal()) : rc;
}
