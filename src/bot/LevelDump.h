// The level part of the bot's dump: the attempt being played (null outside a level).
#pragma once

#include <nlohmann/json.hpp>

namespace ww::bot {
nlohmann::json DumpLevel();
// The last finished attempt at a level that is not a main level (null when none).
nlohmann::json DumpCustomResult();
}
