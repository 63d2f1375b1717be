#include "mylevels/MyLevelsData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ServiceHub.h"
#include "framework/DurableFile.h"
#include "framework/Framework.h"
#include "framework/FrameworkLog.h"
#include "framework/SettingsStore.h"
#include "level/LevelFile.h"

namespace ww::MyLevelsData {

namespace fs = std::filesystem;

// The player's levels: one level file each in the data folder's "MyLevels", named by the level's id
// ("my-3.json") and replaced durably on every save; each level's best stars in the settings.
namespace {

fs::path Folder() {
    Framework* f = ServiceHub::GetFramework();
    if (!f || f->Config().dataDir.empty()) return {};
    return fs::path(f->Config().dataDir) / "MyLevels";
}

// The number of an id "my-<n>"; 0 for anything else (never a path of its own).
int NumberOf(const std::string& id) {
    if (id.size() < 4 || id.compare(0, 3, "my-") != 0 || id.size() > 12) return 0;
    int n = 0;
    for (size_t i = 3; i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9') return 0;
        n = n * 10 + (id[i] - '0');
    }
    return n;
}

std::string StarsKey(const std::string& id) { return "MyLevels.Stars." + id; }

bool ReadText(const fs::path& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return static_cast<bool>(f) || f.eof();
}

}  // namespace

std::vector<CustomLevel> All() {
    std::vector<std::pair<int, CustomLevel>> found;
    fs::path dir = Folder();
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return {};
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".json") continue;
        std::string id = e.path().stem().string();
        if (!NumberOf(id)) continue;
        CustomLevel level;
        std::string error;
        if (!Load(id, level, error)) continue;  // Load logged it
        found.emplace_back(NumberOf(id), std::move(level));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CustomLevel> out;
    for (auto& [n, level] : found) out.push_back(std::move(level));
    return out;
}

bool Load(const std::string& id, CustomLevel& out, std::string& error) {
    if (!NumberOf(id)) {
        error = "\"" + id + "\" is not a level of yours";
        return false;
    }
    fs::path file = Folder() / (id + ".json");
    std::string text;
    if (Folder().empty() || !ReadText(file, text)) {
        error = "there is no level " + id;
        return false;
    }
    CustomLevel level;
    if (!LevelFile::Read(text, level, error)) {
        error = file.string() + ": " + error;
        if (FrameworkLog* log = ServiceHub::Log()) log->Error("My levels: {0}", error);
        return false;
    }
    level.id = id;
    out = std::move(level);
    return true;
}

bool Save(CustomLevel& level, std::string& error) {
    fs::path dir = Folder();
    if (dir.empty()) {
        error = "there is no data folder";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (level.id.empty()) {
        int most = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
            most = std::max(most, NumberOf(e.path().stem().string()));
        level.id = "my-" + std::to_string(most + 1);
    } else if (!NumberOf(level.id)) {
        error = "\"" + level.id + "\" is not a level of yours";
        return false;
    }
    return ReplaceFileDurably(dir / (level.id + ".json"), LevelFile::Write(level), error);
}

bool Remove(const std::string& id, std::string& error) {
    if (!NumberOf(id)) {
        error = "\"" + id + "\" is not a level of yours";
        return false;
    }
    std::error_code ec;
    if (!fs::remove(Folder() / (id + ".json"), ec)) {
        error = ec ? ec.message() : "there is no level " + id;
        return false;
    }
    if (SettingsStore* s = ServiceHub::Setting(); s && s->Remove(StarsKey(id))) s->Save();
    return true;
}

int Stars(const std::string& id) {
    SettingsStore* s = ServiceHub::Setting();
    return s ? std::clamp(s->GetInt(StarsKey(id), 0), 0, 3) : 0;
}

void RecordStars(const std::string& id, int stars) {
    SettingsStore* s = ServiceHub::Setting();
    if (!s || stars <= Stars(id)) return;
    s->SetInt(StarsKey(id), std::clamp(stars, 0, 3));
    s->Save();
}

std::string FileText(const CustomLevel& level) { return LevelFile::Write(level); }

bool ReadFile(const std::string& text, CustomLevel& out, std::string& error) {
    CustomLevel level;
    if (!LevelFile::Read(text, level, error)) return false;
    out = std::move(level);
    return true;
}

// Until the level file's own share code lands: the file text itself.
std::string ShareCode(const CustomLevel& level) { return FileText(level); }
bool ReadShareCode(const std::string& code, CustomLevel& out, std::string& error) { return ReadFile(code, out, error); }

}  // namespace ww::MyLevelsData
