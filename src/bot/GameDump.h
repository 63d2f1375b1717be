// The game's part of the bot's dump: start-up progress and the start-up error screen.
#pragma once

#include <nlohmann/json.hpp>

namespace ww::bot {
nlohmann::json DumpGame();
}
