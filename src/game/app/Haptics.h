// The game's one way to vibrate the device: asks the host only while the player's vibration switch
// ("Setting.Vibrate", on unless switched off) is on.
#pragma once

namespace ww {

class Engine;

class Haptics {
public:
    // True when the host was asked to vibrate for the given milliseconds.
    static bool Vibrate(Engine& engine, int milliseconds);
    static bool Enabled();
};

}  // namespace ww
