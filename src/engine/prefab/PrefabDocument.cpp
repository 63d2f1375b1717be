#include "PrefabDocument.h"

namespace ww {

namespace {

// Deeper than any real level; keeps the builder's recursion (and the JSON library's) far from the stack
// limit.
constexpr int kMaxNesting = 200;

struct Place {
    size_t line = 1, column = 1;
};

Place PlaceOf(std::string_view text, size_t offset) {
    Place p;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

std::string At(const std::string& path, Place p) {
    return path + ": bad JSON at line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
}

// Offset of the first bracket past the nesting limit, or npos. Brackets inside strings do not count.
size_t TooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// The library's message without its own prefix and position, which we give in our form.
std::string Detail(const std::string& what) {
    size_t col = what.find("column ");
    size_t colon = col == std::string::npos ? std::string::npos : what.find(": ", col);
    if (colon != std::string::npos) return what.substr(colon + 2);
    size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

std::shared_ptr<const PrefabDocument> PrefabDocument::Parse(std::string_view text, std::string path,
                                                            std::string& error) {
    if (size_t deep = TooDeep(text); deep != std::string_view::npos) {
        error = At(path, PlaceOf(text, deep)) + ": nested more than " + std::to_string(kMaxNesting) +
                " levels deep";
        return nullptr;
    }
    auto doc = std::make_shared<PrefabDocument>();
    doc->path = std::move(path);
    try {
        doc->root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // byte is one past the character that stopped the parser.
        size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        error = At(doc->path, PlaceOf(text, offset)) + ": " + Detail(e.what());
        return nullptr;
    } catch (const std::exception& e) {
        error = doc->path + ": bad JSON: " + e.what();
        return nullptr;
    }
    return doc;
}

}  // namespace ww
