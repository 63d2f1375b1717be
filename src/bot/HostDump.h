// The host's part of the bot's dump: which host, and on the desktop host the showing ad and toasts.
#pragma once

#include <nlohmann/json.hpp>

namespace ww {
class Engine;
}

namespace ww::bot {
nlohmann::json DumpHost(Engine& engine);
}
