#include "data/GameConfig.h"

#include <cstdio>

#include "engine/Log.h"
#include "framework/ConfigService.h"

namespace ww {

std::string GameConfig::MissingRequiredKey(const ConfigService& config) {
    for (std::string_view key : RequiredKeys)
        if (!config.HasConfig(key)) return std::string(key);
    return {};
}

int GameConfig::Int(const ConfigService* c, std::string_view key, int fallback) {
    return c ? c->GetInt(key, fallback) : fallback;
}

float GameConfig::Float(const ConfigService* c, std::string_view key, float fallback) {
    return c ? c->GetFloat(key, fallback) : fallback;
}

void GameConfig::ReportMissing(std::string_view key, const std::string& message) {
    std::string text = message + " (a required key of " + std::string(Name) + ": '" + std::string(key) + "')";
    if (s_log) {
        s_log->Error(text);
    } else {
        std::fprintf(stderr, "[error] %s\n", text.c_str());
    }
}

int GameConfig::RequiredInt(const ConfigService* c, std::string_view key) {
    if (!c) return 0;
    try {
        return c->GetInt(key);
    } catch (const ConfigMissingError& e) {
        ReportMissing(key, e.what());
        return 0;
    }
}

std::string GameConfig::RequiredString(const ConfigService* c, std::string_view key) {
    if (!c) return {};
    try {
        return c->GetString(key);
    } catch (const ConfigMissingError& e) {
        ReportMissing(key, e.what());
        return {};
    }
}

}  // namespace ww
