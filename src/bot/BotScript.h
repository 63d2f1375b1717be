// Bot scripts: commands separated by new lines or ';', arguments by spaces, "double quotes" for an
// argument with spaces, '#' starts a comment.
#pragma once

#include <string>
#include <vector>

namespace ww::bot {

struct Command {
    int line = 0;  // 1-based line in the script (or index in --do)
    std::string name;
    std::vector<std::string> args;
    std::string Text() const;
};

// False with a message on an unterminated quote.
bool ParseScript(const std::string& text, std::vector<Command>& out, std::string& error);

}  // namespace ww::bot
