#include "framework/LocalizationService.h"

#include <pugixml.hpp>

#include "engine/Log.h"
#include "framework/FrameworkEvents.h"
#include "framework/ResourceService.h"

namespace ww {

LocalizationService::LocalizationService(Log& log, ResourceService& resources, EventService& events)
    : m_log(log), m_resources(resources), m_events(events), m_systemLanguage(ww::SystemLanguage()) {
    m_language = m_systemLanguage;
}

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

std::string LocalizationService::GetString(std::string_view key) const {
    auto it = m_strings.find(key);
    if (it != m_strings.end()) return it->second;
    return Format("<NoKey>{0}", key);
}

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
        if (current != lang.value()) continue;
        for (pugi::xml_node s : dict.children()) {
            if (std::string_view(s.name()) != "String") continue;
            pugi::xml_attribute key = s.attribute("Key"), value = s.attribute("Value");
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
    auto fail = [this](const std::string& asset, const std::string& error, const std::any& ud) {
        m_log.Warning("cannot load dictionary " + asset + ": " + error);
        auto* e = m_events.Acquire<LoadDictionaryFailureEventArgs>();
        e->assetName = asset;
        e->errorMessage = error;
        e->userData = ud;
        m_events.FireNow(this, e);
    };
    m_resources.LoadText(
        assetName,
        [this, fail](const std::string& asset, std::string text, float duration, const std::any& ud) {
            bool ok = false;
            try {
                ok = m_parser ? m_parser(*this, text, ud) : ParseXmlDictionary(*this, text, m_log);
            } catch (const std::exception& ex) {
                return fail(asset, std::string("dictionary parser failed: ") + ex.what(), ud);
            }
            if (!ok) return fail(asset, "the dictionary was refused", ud);
            auto* e = m_events.Acquire<LoadDictionarySuccessEventArgs>();
            e->assetName = asset;
            e->duration = duration;
            e->userData = ud;
            m_events.FireNow(this, e);
        },
        [fail](const std::string& asset, LoadStatus, const std::string& error, const std::any& ud) {
            fail(asset, error, ud);
        },
        std::move(userData));
}

}  // namespace ww
