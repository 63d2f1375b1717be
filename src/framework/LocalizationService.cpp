/*
 * Keeps the strings of the current language by key and fills them from dictionary assets.
 * ReadDictionary hands the load to LoadParsedText, whose parse step runs the custom parser if one
 * is set and ParseXmlDictionary otherwise. The XML parser puts its entries into the table through
 * AddRawString, and GetString reads them back. The language has to be set before a dictionary is
 * parsed, because only sections for the current language are taken.
 */
#include "framework/LocalizationService.h"

#include <pugixml.hpp>

#include "ParsedTextLoad.h"
#include "engine/Log.h"
#include "framework/FrameworkEvents.h"
#include "framework/ResourceService.h"

namespace ww {

LocalizationService::LocalizationService(Log& log, ResourceService& resources, EventService& events)
    : m_log(log), m_resources(resources), m_events(events), m_systemLanguage(ww::SystemLanguage()) {
    m_language = m_systemLanguage;
}

// The first value for a key wins: an empty or existing key is refused and the stored string stays
// as it was.
bool LocalizationService::AddRawString(std::string_view key, std::string_view value) {
    if (key.empty() || HasRawString(key)) return false;
    m_strings.emplace(std::string(key), std::string(value));
    return true;
}

bool LocalizationService::RemoveRawString(std::string_view key) {
    auto it = m_strings.find(key);
    if (it == m_strings.end()) return false;
    m_strings.erase(it);
    return true;
}

// A missing key does not fail; "Menu.Start" comes back as "<NoKey>Menu.Start", which makes the gap
// visible wherever the text is shown.
std::string LocalizationService::GetString(std::string_view key) const {
    auto it = m_strings.find(key);
    if (it != m_strings.end()) return it->second;
    return Format("<NoKey>{0}", key);
}

// Entries are added as they are met, so a false result leaves those before the offending element
// in the table.
bool LocalizationService::ParseXmlDictionary(LocalizationService& service, std::string_view text, Log& log) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    auto fail = [&](const std::string& why) {
        log.Warning(Format("Can not parse dictionary '{0}' with exception '{1}'.", text, why));
        return false;
    };
    if (!parsed) return fail(std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));
    pugi::xml_node root = doc.child("Dictionaries");
    if (!root) return fail("no root element Dictionaries");
    std::string_view current = LanguageName(service.CurrentLanguage());
    for (pugi::xml_node dict : root.children()) {
        if (std::string_view(dict.name()) != "Dictionary") continue;
        pugi::xml_attribute lang = dict.attribute("Language");
        if (!lang) return fail("a Dictionary element has no Language attribute");
        // Compares with the full name, such as "German", not a code such as "de". Several matching
        // sections are merged, and a file with none still succeeds without adding anything.
        if (current != lang.value()) continue;
        for (pugi::xml_node s : dict.children()) {
            if (std::string_view(s.name()) != "String") continue;
            pugi::xml_attribute key = s.attribute("Key"), value = s.attribute("Value");
            // Tests whether the attributes exist, not whether they hold text: an empty Value is
            // accepted, while an empty Key passes here and is refused by AddRawString.
            if (!key || !value) return fail("a String element lacks Key or Value");
            if (!service.AddRawString(key.value(), value.value())) {
                log.Warning(Format("Can not add raw string with key '{0}' which may be invalid or duplicate.",
                                   key.value()));
                return false;
            }
        }
    }
    return true;
}

void LocalizationService::ReadDictionary(const std::string& assetName, std::any userData) {
    LoadParsedText<LoadDictionarySuccessEventArgs, LoadDictionaryFailureEventArgs>(
        m_resources, m_events, m_log, this, "dictionary", assetName, std::move(userData),
        [this](const std::string& text, const std::any& ud) -> std::string {
            // Runs when the text arrives, so the parser and language in force then are the ones
            // that count.
            bool ok = m_parser ? m_parser(*this, text, ud) : ParseXmlDictionary(*this, text, m_log);
            return ok ? "" : "the dictionary was refused";
        });
}

}  // namespace ww
