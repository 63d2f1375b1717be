/*
 * Splits script text into commands in one pass over its characters, with flags for being in a
 * word, a quote or a comment. Words gather in cur, the first as the name, until a newline or
 * semicolon outside quotes and comments moves it to out.
 */
#include "BotScript.h"

namespace ww::bot {

std::string Command::Text() const {
    std::string t = name;
    // Quotes arguments with spaces, so messages show where each begins and ends.
    for (auto& a : args) t += (a.find(' ') != std::string::npos ? " \"" + a + "\"" : " " + a);
    return t;
}

bool ParseScript(const std::string& text, std::vector<Command>& out, std::string& error) {
    int line = 1;
    Command cur;
    std::string word;
    bool inWord = false, inQuote = false, comment = false;
    auto endWord = [&] {
        if (!inWord) return;
        if (cur.name.empty()) cur.name = word;
        else cur.args.push_back(word);
        word.clear();
        inWord = false;
    };
    auto endCommand = [&] {
        endWord();
        if (!cur.name.empty()) {
            // Callers raise line only afterwards, so commands split by semicolons share their
            // line's number.
            cur.line = line;
            out.push_back(cur);
        }
        cur = Command{};
    };
    for (char c : text) {
        if (comment) {
            if (c == '\n') {
                comment = false;
                endCommand();
                ++line;
            }
            continue;
        }
        if (inQuote) {
            if (c == '"') inQuote = false;
            else if (c == '\n') {
                error = "line " + std::to_string(line) + ": unterminated quote";
                return false;
            } else word += c;
            continue;
        }
        switch (c) {
            // Setting inWord makes "" count as an empty argument.
            case '"': inQuote = inWord = true; break;
            case '#':
                // Inside a word it is an ordinary character: a#b stays whole.
                if (inWord) word += c;
                else comment = true;
                break;
            case ';': endCommand(); break;
            case '\n':
                endCommand();
                ++line;
                break;
            case ' ':
            case '\t':
            case '\r': endWord(); break;
            default:
                word += c;
                inWord = true;
        }
    }
    if (inQuote) {
        error = "line " + std::to_string(line) + ": unterminated quote";
        return false;
    }
    // Ends a last command that has no newline.
    endCommand();
    return true;
}

}  // namespace ww::bot
