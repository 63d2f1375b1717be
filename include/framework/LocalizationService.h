// The current language and its strings by key. The dictionary text is read by a pluggable parser; the
// default one reads the XML layout <Dictionaries><Dictionary Language="English"><String Key= Value=/>.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "framework/Language.h"
#include "framework/TextFormat.h"

namespace ww {

class Log;
class ResourceService;
class EventService;

class LocalizationService {
public:
    // Adds the current language's entries from the dictionary text; false when the text is refused.
    using DictionaryParser =
        std::function<bool(LocalizationService&, std::string_view text, const std::any& userData)>;

    LocalizationService(Log& log, ResourceService& resources, EventService& events);

    Language CurrentLanguage() const { return m_language; }
    void SetLanguage(Language language) { m_language = language; }
    Language SystemLanguage() const { return m_systemLanguage; }
    // Tests and the bot pretend another system.
    void SetSystemLanguage(Language language) { m_systemLanguage = language; }

    void SetDictionaryParser(DictionaryParser parser) { m_parser = std::move(parser); }
    // The XML reader used when no other parser is set.
    static bool ParseXmlDictionary(LocalizationService& service, std::string_view text, Log& log);
    // Loads the text asset asynchronously and parses it; fires LoadDictionarySuccessEventArgs or
    // LoadDictionaryFailureEventArgs.
    void ReadDictionary(const std::string& assetName, std::any userData = {});

    // False when the key is empty or already present.
    bool AddRawString(std::string_view key, std::string_view value);
    bool HasRawString(std::string_view key) const { return m_strings.find(key) != m_strings.end(); }
    bool RemoveRawString(std::string_view key);
    void RemoveAllRawStrings() { m_strings.clear(); }
    size_t Count() const { return m_strings.size(); }
    // The raw string, or "<NoKey>" followed by the key when there is none.
    std::string GetString(std::string_view key) const;
    // The string with "{0}", "{1}" ... filled in.
    template <class... A>
    std::string GetString(std::string_view key, const A&... args) const {
        return Format(GetString(key), args...);
    }

private:
    Log& m_log;
    ResourceService& m_resources;
    EventService& m_events;
    DictionaryParser m_parser;
    Language m_language;
    Language m_systemLanguage;
    std::map<std::string, std::string, std::less<>> m_strings;
};

}  // namespace ww
