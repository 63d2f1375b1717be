#include "mylevels/MyLevelsData.h"

#include <map>

#include <nlohmann/json.hpp>

namespace ww::MyLevelsData {

// Stand-in store until the player's level store lands: kept in memory for the run.
namespace {
std::map<std::string, CustomLevel>& Levels() {
    static std::map<std::string, CustomLevel> levels;
    return levels;
}
int& NextId() {
    static int n = 1;
    return n;
}
}  // namespace

std::vector<CustomLevel> All() {
    std::vector<CustomLevel> out;
    for (auto& [id, l] : Levels()) out.push_back(l);
    return out;
}

bool Load(const std::string& id, CustomLevel& out, std::string& error) {
    auto it = Levels().find(id);
    if (it == Levels().end()) {
        error = "there is no level " + id;
        return false;
    }
    out = it->second;
    return true;
}

bool Save(CustomLevel& level, std::string& error) {
    (void)error;
    if (level.id.empty()) level.id = "my-" + std::to_string(NextId()++);
    Levels()[level.id] = level;
    return true;
}

bool Remove(const std::string& id, std::string& error) {
    if (!Levels().erase(id)) {
        error = "there is no level " + id;
        return false;
    }
    return true;
}

int Stars(const std::string&) { return 0; }

std::string FileText(const CustomLevel& level) {
    nlohmann::json d = {{"format", "wickwater-level"}, {"version", 1}, {"title", level.title},
                        {"backdrop", level.backdrop}, {"limitTime", level.limitTime},
                        {"fullStarRange", level.fullStarRange}};
    d["level"] = nlohmann::json::parse(level.prefab, nullptr, false);
    d["solution"] = nlohmann::json::parse(HintStep::ToJson(level.solution), nullptr, false);
    return d.dump();
}

bool ReadFile(const std::string& text, CustomLevel& out, std::string& error) {
    nlohmann::json d = nlohmann::json::parse(text, nullptr, false);
    if (!d.is_object() || d.value("format", "") != "wickwater-level") {
        error = "not a level file";
        return false;
    }
    out = {};
    out.title = d.value("title", "");
    out.backdrop = d.value("backdrop", 1);
    out.limitTime = d.value("limitTime", 20.0f);
    out.fullStarRange = d.value("fullStarRange", 5.0f);
    out.prefab = d.contains("level") ? d["level"].dump() : "{}";
    if (auto steps = HintStep::FromJson(d.contains("solution") ? d["solution"].dump() : "")) out.solution = *steps;
    return true;
}

std::string ShareCode(const CustomLevel& level) { return FileText(level); }
bool ReadShareCode(const std::string& code, CustomLevel& out, std::string& error) { return ReadFile(code, out, error); }

}  // namespace ww::MyLevelsData
