// Named configuration values. Each is kept as its raw text and, parsed once, as bool, int and float. The
// text format of the configuration file is read by a parser the game installs; this service stores what
// it adds and answers typed reads.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ww {

class Log;
class ResourceService;
class EventService;

// Raised by a read without default of a key that is not there.
class ConfigMissingError : public std::runtime_error {
public:
    explicit ConfigMissingError(const std::string& name);
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

class ConfigService {
public:
    // Fills the service from the configuration text; false when the text is not valid. userData is
    // the one given to ReadConfig.
    using Parser = std::function<bool(ConfigService&, std::string_view text, const std::any& userData)>;

    ConfigService(Log& log, ResourceService& resources, EventService& events);

    void SetParser(Parser parser) { m_parser = std::move(parser); }
    // Loads the text asset asynchronously and parses it; fires LoadConfigSuccessEventArgs or
    // LoadConfigFailureEventArgs (missing file, no parser, parser refused) with userData.
    void ReadConfig(const std::string& assetName, std::any userData = {});

    // Adds a value from its text, parsed as bool ("True"/"False", any case), int and float; a reading
    // that fails is false, 0 or 0.0. False when the name is empty or already present.
    bool AddConfig(std::string_view name, std::string_view rawText);
    bool AddConfig(std::string_view name, bool b, int i, float f, std::string_view text);
    bool HasConfig(std::string_view name) const { return m_values.find(name) != m_values.end(); }
    bool RemoveConfig(std::string_view name);
    void RemoveAll() { m_values.clear(); }
    size_t Count() const { return m_values.size(); }

    // Without default: throws ConfigMissingError ("Config name '{0}' is not exist.") for a missing name.
    bool GetBool(std::string_view name) const;
    int GetInt(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    std::string GetString(std::string_view name) const;
    bool GetBool(std::string_view name, bool fallback) const;
    int GetInt(std::string_view name, int fallback) const;
    float GetFloat(std::string_view name, float fallback) const;
    std::string GetString(std::string_view name, std::string fallback) const;

private:
    struct Value {
        bool b = false;
        int i = 0;
        float f = 0;
        std::string text;
    };
    const Value& Require(std::string_view name) const;
    const Value* Find(std::string_view name) const;

    Log& m_log;
    ResourceService& m_resources;
    EventService& m_events;
    Parser m_parser;
    std::map<std::string, Value, std::less<>> m_values;
};

}  // namespace ww
