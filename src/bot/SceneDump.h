// The bot's `dump`: the game's state as JSON text.
#pragma once

#include <string>

namespace ww {
class GameApp;
}

namespace ww::bot {
std::string DumpJson(GameApp& app);
}
