/*
 * Keeps named settings, each stored once as raw text beside its bool, int and float readings, so a
 * getter picks a field and does no parsing. ReadConfig loads an asset and passes its text, with
 * this service, to the installed parser, which can add entries through AddConfig. Getters without
 * a fallback throw ConfigMissingError for an unknown name; the others return the fallback.
 */
#include "framework/ConfigService.h"

#include <strings.h>
#include <charconv>

#include "ParsedTextLoad.h"
#include "engine/FloatChars.h"
#include "engine/Log.h"
#include "framework/FrameworkEvents.h"
#include "framework/ResourceService.h"
#include "framework/TextFormat.h"

namespace ww {

ConfigMissingError::ConfigMissingError(const std::string& name)
    : std::runtime_error(Format("Config name '{0}' is not exist.", name)), m_name(name) {}

ConfigService::ConfigService(Log& log, ResourceService& resources, EventService& events)
    : m_log(log), m_resources(resources), m_events(events) {}

void ConfigService::ReadConfig(const std::string& assetName, std::any userData) {
    LoadParsedText<LoadConfigSuccessEventArgs, LoadConfigFailureEventArgs>(
        m_resources, m_events, m_log, this, "config", assetName, std::move(userData),
        [this](const std::string& text, const std::any& ud) -> std::string {
            // Tested when the text is handled, not when the load is requested. An empty result
            // string stands for success.
            if (!m_parser) return "no config parser is installed";
            return m_parser(*this, text, ud) ? "" : "config text could not be parsed";
        });
}

// A reading that fails is stored as false or 0 and not reported. "12" gives false, 12 and 12.0;
// "1.5" gives int 0, because the integer reading stops at the dot, and float 1.5.
bool ConfigService::AddConfig(std::string_view name, std::string_view rawText) {
    // The size test must come first: a string_view need not end in a zero byte, and strncasecmp
    // may read four bytes here.
    bool b = rawText.size() == 4 && strncasecmp(rawText.data(), "true", 4) == 0;
    int i = 0;
    float f = 0;
    // A number with surrounding spaces still reads; anything after the number makes the reading fail.
    std::string_view t = rawText;
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so "+5" has to become "5" first.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (auto r = std::from_chars(t.data(), t.data() + t.size(), i);
        r.ec != std::errc() || r.ptr != t.data() + t.size())
        i = 0;
    if (auto r = FloatFromChars(t.data(), t.data() + t.size(), f);
        r.ec != std::errc() || r.ptr != t.data() + t.size())
        f = 0;
    return AddConfig(name, b, i, f, rawText);
}

bool ConfigService::AddConfig(std::string_view name, bool b, int i, float f, std::string_view text) {
    // The first entry wins. To change a value, call RemoveConfig before adding it again.
    if (name.empty() || HasConfig(name)) return false;
    m_values.emplace(std::string(name), Value{b, i, f, std::string(text)});
    return true;
}

bool ConfigService::RemoveConfig(std::string_view name) {
    auto it = m_values.find(name);
    if (it == m_values.end()) return false;
    m_values.erase(it);
    return true;
}

// The pointer leads into the stored entry, so it must not be kept past that entry's removal.
const ConfigService::Value* ConfigService::Find(std::string_view name) const {
    auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

const ConfigService::Value& ConfigService::Require(std::string_view name) const {
    const Value* v = Find(name);
    if (!v) throw ConfigMissingError(std::string(name));
    return *v;
}

bool ConfigService::GetBool(std::string_view name) const {
    return Require(name).b;
}
int ConfigService::GetInt(std::string_view name) const {
    return Require(name).i;
}
float ConfigService::GetFloat(std::string_view name) const {
    return Require(name).f;
}
std::string ConfigService::GetString(std::string_view name) const {
    return Require(name).text;
}

bool ConfigService::GetBool(std::string_view name, bool fallback) const {
    const Value* v = Find(name);
    return v ? v->b : fallback;
}
// The fallback covers a missing name only: an entry with text "abc" and a fallback of 7 still
// gives the stored 0.
int ConfigService::GetInt(std::string_view name, int fallback) const {
    const Value* v = Find(name);
    return v ? v->i : fallback;
}
float ConfigService::GetFloat(std::string_view name, float fallback) const {
    const Value* v = Find(name);
    return v ? v->f : fallback;
}
std::string ConfigService::GetString(std::string_view name, std::string fallback) const {
    const Value* v = Find(name);
    return v ? v->text : fallback;
}

}  // namespace ww
