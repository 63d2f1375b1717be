#include "mylevels/PlayBridge.h"

namespace ww::PlayBridge {

// Stand-ins until the level file and the editor land.
bool Play(const CustomLevel&, Origin, std::string& error) {
    error = "playing a level of your own comes with the level file";
    return false;
}

std::string NewLevelPrefab(int) { return "{\"name\": \"Level\"}"; }

}  // namespace ww::PlayBridge
