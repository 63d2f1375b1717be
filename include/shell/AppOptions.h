// Command-line settings shared by the game and the bot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ww {

struct AppOptions {
    std::string dataDir;    // the user's data folder (settings, logs); empty: the platform's own
    std::string assetRoot;  // empty: the package built beside the executable
    uint64_t seed = 0;      // 0: from the clock (the game); the bot defaults to a fixed seed
    bool seedSet = false;
    int width = 540, height = 960;
    bool headless = false;  // dummy video driver, software renderer on a surface, fixed frame step
    // Draw every frame (the game). Off, a frame is drawn only when its picture is asked for (a
    // screenshot, a pixel check): the bot and other headless runners run many times faster.
    bool drawFrames = true;
    // The host application the game talks to: "desktop" plays one in the window, "off-android" is none
    // (every ad fails at once). The desktop host's settings: ads available, the user source it answers.
    std::string host = "desktop";
    bool adsAvailable = true;
    int userSource = 1;
    // The update server's base URL: set, the game checks it for a resource update before loading
    // (updatable mode); empty, it plays the packaged resources unless the setting "Setting.HotfixUrl" asks.
    std::string updateUrl;
    // Ed25519 public keys (hex) that sign the releases to trust instead of the game's own (--update-key,
    // once per key): for a release made with one's own key, as in docs/releasing.md.
    std::vector<std::string> updateKeys;
    std::vector<std::string> rest;  // arguments left for the program to read
};

// Parses the shared options from argv; unknown arguments stay in rest. Returns false with a message on
// a malformed value.
bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);

}  // namespace ww
