// The game's dictionary reader: the XML file of every language's strings, of which only the current
// language's part is added to the localization service.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ww {

class Log;

class CustomLocalizationHelper {
public:
    // Takes one entry; false when it is refused (empty key or a key already present).
    using AddRawString = std::function<bool(std::string_view key, std::string_view value)>;

    // <Dictionaries><Dictionary Language="English"><String Key=".." Value=".."/>...: adds, in document
    // order, the "String" entries of every "Dictionary" whose Language is language; other elements are
    // skipped. A refused entry stops the reading (the entries before it stay). False with the warning
    // logged on a refused entry, malformed text or a text without an English dictionary; error, when
    // given, receives a short reason.
    static bool ParseDictionary(std::string_view dictionaryString, std::string_view language,
                                const AddRawString& add, Log& log, std::string* error = nullptr);
};

}  // namespace ww
