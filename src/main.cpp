// wickwater: the game in a window. The mouse acts as touch; Escape is the back key.
#include <cstdio>

#include "shell/GameApp.h"

int main(int argc, char** argv) {
    ww::AppOptions options;
    std::string error;
    if (!ww::ParseAppOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "wickwater: %s\n", error.c_str());
        return 2;
    }
    for (auto& a : options.rest) {
        if (a == "--help" || a == "-h") {
            std::printf(
                "usage: wickwater [--data-dir DIR] [--assets DIR] [--seed N] [--size WxH] [--host NAME]\n"
                "                 [--ads on|off] [--user-source N] [--update-url URL]\n"
                "  --data-dir DIR  where settings and logs go (default: the platform's user data folder)\n"
                "  --assets DIR    read game content from DIR instead of the built package\n"
                "  --seed N        seed the random source\n"
                "  --size WxH      window size in pixels (default 540x960)\n"
                "  --host NAME     desktop: ads, videos and toasts played in the window (default);\n"
                "                  off-android: no host application, every ad fails at once\n"
                "  --ads on|off    whether the desktop host has ads to show (default on)\n"
                "  --user-source N the user source the desktop host reports (default 1)\n"
                "  --update-url URL check this update server for newer game files before loading\n"
                "                  (default: none, unless the setting \"Setting.HotfixUrl\" names one)\n");
            return 0;
        }
        std::fprintf(stderr, "wickwater: unknown argument \"%s\" (see --help)\n", a.c_str());
        return 2;
    }
    ww::GameApp app(options);
    if (!app.Start()) return 1;
    return app.Run();
}
