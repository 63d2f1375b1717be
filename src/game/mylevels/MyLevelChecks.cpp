/*
 * Keeps each level's last check result in the settings, next to a fingerprint of the level's file
 * text. Remember writes the pair; ResultFor returns it only while the level still gives the same
 * fingerprint, and StateOf builds the share state on that. A stale entry is ignored rather than
 * deleted.
 */
#include "mylevels/MyLevelChecks.h"

#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/ServiceHub.h"
#include "framework/SettingsStore.h"
#include "mylevels/MyLevelsData.h"

namespace ww::MyLevelChecks {

namespace {

std::string KeyOf(const std::string& id) { return "MyLevels.Check." + id; }

}  // namespace

std::string Fingerprint(const std::string& fileText) {
    // Changing either constant changes the fingerprints, so results already stored would stop
    // matching and their levels would count as unchecked.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : fileText) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[20];
    // Padded to 16 digits, which with the ending zero fits the 20 bytes.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::optional<LevelCheckResult> ResultFor(const CustomLevel& level) {
    SettingsStore* settings = ServiceHub::Setting();
    if (!settings || level.id.empty() || !settings->Has(KeyOf(level.id))) return std::nullopt;
    nlohmann::json d = nlohmann::json::parse(settings->GetString(KeyOf(level.id)), nullptr, false);
    if (!d.is_object() || !d.contains("fingerprint") || !d["fingerprint"].is_string() || !d.contains("result"))
        return std::nullopt;
    if (d["fingerprint"].get<std::string>() != Fingerprint(MyLevelsData::FileText(level))) return std::nullopt;
    LevelCheckResult r;
    std::string error;
    if (!LevelCheckResult::FromJson(d["result"].dump(), r, error)) return std::nullopt;
    return r;
}

ShareState StateOf(const CustomLevel& level) {
    // Tested first, so a level without a solution is never shareable, whatever result is stored.
    if (level.solution.empty()) return ShareState::NoSolution;
    std::optional<LevelCheckResult> r = ResultFor(level);
    if (!r) return ShareState::Unchecked;
    return r->Passed() ? ShareState::Shareable : ShareState::Failed;
}

void Remember(const CustomLevel& level, const LevelCheckResult& result) {
    SettingsStore* settings = ServiceHub::Setting();
    if (!settings || level.id.empty()) return;
    nlohmann::json d;
    // Taken from the level passed in, so that must be the level as it was checked, not one edited
    // since.
    d["fingerprint"] = Fingerprint(MyLevelsData::FileText(level));
    d["result"] = nlohmann::json::parse(result.ToJson(), nullptr, false);
    settings->SetString(KeyOf(level.id), d.dump());
    settings->Save();
}

void Forget(const std::string& id) {
    SettingsStore* settings = ServiceHub::Setting();
    if (settings && settings->Remove(KeyOf(id))) settings->Save();
}

}  // namespace ww::MyLevelChecks
