/*
 * Walks the text once, line by line, and hands columns 1 and 3 of each value line to the caller's
 * callbacks as views into that text. check sees a pair before add does, so a refused value never
 * reaches the store. Both the log and error are filled at the point of failure, where the line
 * number is still known.
 */
#include "data/ConfigTextParser.h"

#include <string>
#include <vector>

#include "engine/Log.h"

namespace ww {

bool ConfigTextParser::Parse(std::string_view text, const AddConfig& add, Log& log, std::string* error,
                             const CheckValue& check) {
    size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        ++lineNo;
        // Steps over the line break: two characters for "\r\n", otherwise one, so a Windows break
        // is not counted as two lines. In "a\r\nb" end is 1 and pos becomes 3. After a last line
        // without a break pos passes the size and the loop ends.
        pos = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
        // Skipped lines are already counted, so reported numbers match a text editor. '#' counts
        // only as the very first character.
        if (line.empty() || line.front() == '#') continue;

        std::vector<std::string_view> columns;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
            columns.push_back(line.substr(start, tab - start));
        // The rest after the last tab is a column even when empty, so a value line has exactly
        // three tabs.
        columns.push_back(line.substr(start));
        if (columns.size() != 4) {
            log.Warning("Can not parse config '" + std::string(text) + "'.");
            if (error) {
                *error = "line " + std::to_string(lineNo) + ": " + std::to_string(columns.size()) +
                         " tab-separated columns, a value line needs 4";
            }
            return false;
        }
        // An empty std::function throws when called, hence the test before it.
        if (std::string wrong = check ? check(columns[1], columns[3]) : std::string(); !wrong.empty()) {
            log.Warning("Can not parse config '" + std::string(columns[1]) + "': " + wrong + ".");
            if (error) *error = "line " + std::to_string(lineNo) + ": " + wrong;
            return false;
        }
        if (!add(columns[1], columns[3])) {
            log.Warning("Can not add raw string with config name '" + std::string(columns[1]) +
                        "' which may be invalid or duplicate.");
            if (error) {
                *error = "line " + std::to_string(lineNo) + ": " +
                         (columns[1].empty() ? std::string("the key is empty")
                                             : "the key '" + std::string(columns[1]) + "' is already set");
            }
            return false;
        }
    }
    return true;
}

}  // namespace ww
