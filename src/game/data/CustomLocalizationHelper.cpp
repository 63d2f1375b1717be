/*
 * Parses the XML with pugixml, walks the dictionaries and passes the wanted language's strings to
 * add one by one. Structural problems are thrown as DictionaryError from wherever they are found
 * and turned into the log warning and the short reason in one catch block; a refused entry returns
 * directly with its own wording. Entries are added during the walk, so a false result can leave
 * some of them in place.
 */
#include "data/CustomLocalizationHelper.h"

#include <pugixml.hpp>

#include <stdexcept>

#include "engine/Log.h"

namespace ww {

namespace {

// A line number for a byte offset, so a designer can find the broken spot.
int LineAt(std::string_view text, ptrdiff_t offset) {
    int line = 1;
    for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(text.size()); ++i)
        if (text[static_cast<size_t>(i)] == '\n') ++line;
    return line;
}

// Keeps the place apart from the reason because the log puts it last and the error text puts it
// first.
struct DictionaryError : std::runtime_error {
    DictionaryError(const std::string& what, std::string where_)
        : std::runtime_error(what), where(std::move(where_)) {}
    std::string where;
};

std::string Where(std::string_view text, const pugi::xml_node& node) {
    return "line " + std::to_string(LineAt(text, node.offset_debug()));
}

// Only an absent attribute throws. An empty one, such as Key="", is returned as it is and left for
// add to judge. The returned pointer belongs to the document.
const char* Required(std::string_view text, const pugi::xml_node& node, const char* attribute) {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) {
        throw DictionaryError(std::string("<") + node.name() + "> has no \"" + attribute + "\" attribute",
                              Where(text, node));
    }
    return a.value();
}

}  // namespace

bool CustomLocalizationHelper::ParseDictionary(std::string_view dictionaryString, std::string_view language,
                                               const AddRawString& add, Log& log, std::string* error) {
    try {
        // The keys and values given to add point into this document and end with it, so add must
        // copy what it keeps.
        pugi::xml_document doc;
        // Line breaks inside values are written as &#10; and must survive as line breaks.
        unsigned flags = pugi::parse_default & ~pugi::parse_wconv_attribute;
        pugi::xml_parse_result parsed =
            doc.load_buffer(dictionaryString.data(), dictionaryString.size(), flags, pugi::encoding_utf8);
        if (!parsed) {
            throw DictionaryError(std::string("malformed XML: ") + parsed.description(),
                                  "line " + std::to_string(LineAt(dictionaryString, parsed.offset)));
        }
        pugi::xml_node root = doc.child("Dictionaries");
        if (!root) throw DictionaryError("no root element \"Dictionaries\"", "line 1");

        bool english = false;
        for (pugi::xml_node dictionary : root.children()) {
            if (dictionary.type() != pugi::node_element ||
                std::string_view(dictionary.name()) != "Dictionary")
                continue;
            // Language is demanded of every Dictionary reached, even one that is then passed over.
            std::string_view of = Required(dictionaryString, dictionary, "Language");
            // Noted before the language filter: when German is loaded, the English dictionary
            // still counts as present though none of its strings are added.
            english |= of == "English";
            if (language != of) continue;
            for (pugi::xml_node entry : dictionary.children()) {
                if (entry.type() != pugi::node_element || std::string_view(entry.name()) != "String")
                    continue;
                std::string_view key = Required(dictionaryString, entry, "Key");
                std::string_view value = Required(dictionaryString, entry, "Value");
                if (!add(key, value)) {
                    log.Warning("Can not add raw string with key '" + std::string(key) +
                                "' which may be invalid or duplicate.");
                    if (error) {
                        *error = Where(dictionaryString, entry) + ": " +
                                 (key.empty() ? std::string("an entry has an empty key")
                                              : "the key '" + std::string(key) + "' appears twice");
                    }
                    return false;
                }
            }
        }
        // English is every text's last resort (and the language of a new player): a dictionary
        // without it is not the game's.
        if (!english) throw DictionaryError("no Dictionary with Language=\"English\"", Where(dictionaryString, root));
        // Reached also when no dictionary has the asked language; then nothing was added.
        return true;
    } catch (const DictionaryError& e) {
        log.Warning("Can not parse dictionary '" + std::string(dictionaryString) + "' with exception '" +
                    e.what() + "\n" + "  at " + e.where + "'.");
        if (error) *error = e.where + ": " + e.what();
        return false;
    }
}

}  // namespace ww
