// The framework's part of the bot's dump: procedure, variables, data nodes, forms, entities, sounds.
#pragma once

#include <nlohmann/json.hpp>

namespace ww {
class Framework;
}

namespace ww::bot {
nlohmann::json DumpFramework(Framework& fw);
}
