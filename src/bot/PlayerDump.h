// The "player" part of the bot's dump: wallet, keys, skins, unlock map, claimed days and missions,
// counters and dates.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ww {
class SettingsStore;
}

namespace ww::bot {

nlohmann::json DumpPlayer();
// A stored value as text (numbers as written, true or false); empty when absent.
std::string StoredText(const SettingsStore& settings, const std::string& key);

}  // namespace ww::bot
