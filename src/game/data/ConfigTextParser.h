// The configuration file's text format: one "<empty>\tKey\tRemark\tValue" line per value, '#' comments.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ww {

class Log;

class ConfigTextParser {
public:
    // Takes one key and its raw value text; false when the key is refused (empty or already present).
    using AddConfig = std::function<bool(std::string_view key, std::string_view value)>;

    // What is wrong with a value of a key the game knows ("not a whole number"); empty when it is fine.
    using CheckValue = std::function<std::string(std::string_view key, std::string_view value)>;

    // Adds every value line in file order. Stops at the first line without exactly four columns, with a
    // refused key or with a value that check refuses, logs the warning and returns false; values added
    // before it stay. error, when given, receives "line N: reason" for the player-facing error screen.
    static bool Parse(std::string_view text, const AddConfig& add, Log& log, std::string* error = nullptr,
                      const CheckValue& check = {});
};

}  // namespace ww
