/*
 * Keeps the player's levels as single files in one folder, with an index file beside them for the
 * next number and the best stars. Level files are the authority: the index is read from disk
 * whenever it is needed, checked against the file names and rebuilt if it does not read. Saving
 * without an id is the one way to a new id, so copying, importing and taking a main level clear
 * the id and go through Save. Failures come back as false with a text in error.
 */
#include "player/MyLevelStore.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ServiceHub.h"
#include "framework/DurableFile.h"
#include "framework/Framework.h"
#include "framework/FrameworkLog.h"
#include "level/CustomLevelPlay.h"
#include "level/LevelFile.h"
#include "level/MainLevelCopy.h"

namespace ww {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndexFile = "index.json";
constexpr size_t kMaxIdLength = 40;

bool ReadText(const fs::path& path, std::string& text, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return error = "cannot be read (" + ec.message() + ")", false;
    // A level file is at most MaxBytes; anything larger is not read into memory at all.
    if (size > LevelFile::MaxBytes)
        return error = "is " + std::to_string(size / 1024) + " KB; a level file holds at most " +
                       std::to_string(LevelFile::MaxBytes / 1024) + " KB",
               false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = "cannot be read", false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// The number of "my-<n>", 0 for any other id.
int NumberOf(const std::string& id) {
    const std::string prefix = MyLevelStore::IdPrefix;
    // At most six digits may follow the prefix, so n cannot overflow: "my-999999" gives 999999,
    // "my-1234567" gives 0. Leading zeros pass, so "my-007" gives 7.
    if (id.rfind(prefix, 0) != 0 || id.size() == prefix.size() || id.size() > prefix.size() + 6) return 0;
    int n = 0;
    for (size_t i = prefix.size(); i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9') return 0;
        n = n * 10 + (id[i] - '0');
    }
    return n;
}

void LogProblem(const std::string& line) {
    if (FrameworkLog* log = ServiceHub::Log()) log->Error("my levels: {0}; skipped, the file is left as it is", line);
}

}  // namespace

MyLevelStore::MyLevelStore(fs::path folder) : m_folder(std::move(folder)) {}

MyLevelStore MyLevelStore::ForGame() {
    Framework* fw = ServiceHub::GetFramework();
    if (!fw || fw->Config().dataDir.empty()) return MyLevelStore(fs::path());
    return MyLevelStore(fs::path(fw->Config().dataDir) / FolderName);
}

bool MyLevelStore::ValidId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdLength || id.front() == '-') return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

std::vector<MyLevelEntry> MyLevelStore::List() {
    // Cleared before anything is read, because ReadIndex below can add a line of its own to the
    // same list.
    m_problems.clear();
    std::vector<MyLevelEntry> out;
    if (m_folder.empty()) return out;
    std::error_code ec;
    std::vector<fs::path> files;
    // A folder that is missing or cannot be walked sets ec and ends the loop without an exception;
    // the files found so far are still listed. The walk finishes before ReadIndex, which may
    // rename a file in this folder.
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == Extension) files.push_back(p);
    }
    Index index = ReadIndex();
    for (const fs::path& p : files) {
        const std::string id = p.stem().string();
        const std::string name = p.filename().string();
        if (!ValidId(id)) {
            m_problems.push_back(name + ": the name is not a level's (letters, digits and \"-\")");
            LogProblem(m_problems.back());
            continue;
        }
        CustomLevel level;
        std::string error;
        if (!Load(id, level, error)) {
            m_problems.push_back(name + ": " + error);
            LogProblem(m_problems.back());
            continue;
        }
        auto best = index.best.find(id);
        out.push_back({id, level.title, level.backdrop, best == index.best.end() ? 0 : best->second,
                       !level.solution.empty()});
    }
    // By number (my-2 before my-10), other names after them in name order.
    std::sort(out.begin(), out.end(), [](const MyLevelEntry& a, const MyLevelEntry& b) {
        int na = NumberOf(a.id), nb = NumberOf(b.id);
        if ((na > 0) != (nb > 0)) return na > 0;
        // Two ids can share a number, such as "my-7" and "my-007"; comparing the ids then keeps
        // the order definite.
        return na != nb ? na < nb : a.id < b.id;
    });
    return out;
}

bool MyLevelStore::Load(const std::string& id, CustomLevel& out, std::string& error) const {
    if (!ValidId(id)) return error = "\"" + id + "\" is not the name of a level", false;
    std::string text;
    if (!ReadText(FileOf(id), text, error)) return false;
    // Read into a local level, so out keeps its old content when the file does not read. The id
    // comes from the file name.
    CustomLevel level;
    level.id = id;
    if (!LevelFile::Read(text, level, error)) return false;
    out = std::move(level);
    return true;
}

MyLevelStore::Index MyLevelStore::ReadIndex() {
    Index index;
    const fs::path path = m_folder / kIndexFile;
    std::error_code ec;
    if (m_folder.empty() || !fs::exists(path, ec)) {
        // With no index yet, numbering goes on from the files: my-3 and my-8 give 9, an empty
        // folder gives 1.
        index.next = HighestNumber() + 1;
        return index;
    }
    std::string text, error;
    bool ok = ReadText(path, text, error);
    // The last argument turns parse exceptions off; a bad text gives a discarded value, which
    // fails is_object below and ends in the recovery branch.
    nlohmann::json doc = ok ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
    ok = ok && doc.is_object() && doc.contains("next") && doc["next"].is_number_integer() && doc.contains("best") &&
         doc["best"].is_object();
    if (ok) {
        // Fetched as long long and clamped before it becomes an int: -3 gives 1, 5000000 gives
        // 999999, the largest number NumberOf recognises.
        index.next = std::max<long long>(1, std::min<long long>(doc["next"].get<long long>(), 999999));
        // A single bad entry is passed over without giving up the whole index, and stars outside
        // 0..3 are pulled in, so 7 counts as 3.
        for (const auto& [id, stars] : doc["best"].items())
            if (ValidId(id) && stars.is_number_integer()) index.best[id] = std::clamp(stars.get<int>(), 0, 3);
    } else {
        // The levels themselves are in their own files: only the best stars are lost, and the text is kept.
        std::string line = std::string(kIndexFile) + " does not read" + (error.empty() ? "" : " (" + error + ")") +
                           "; the best stars start again, its text is kept as " + kIndexFile + ".unreadable";
        m_problems.push_back(line);
        if (FrameworkLog* log = ServiceHub::Log()) log->Error("my levels: {0}", line);
        // Once renamed, the damaged index is no longer found, so the next read starts from the
        // files and does not report it again. A failed rename is not reported.
        fs::rename(path, m_folder / (std::string(kIndexFile) + ".unreadable"), ec);
    }
    // Never a number a file already has, whatever the index says.
    index.next = std::max(index.next, HighestNumber() + 1);
    return index;
}

bool MyLevelStore::WriteIndex(const Index& index, std::string& error) {
    nlohmann::json best = nlohmann::json::object();
    for (const auto& [id, stars] : index.best) best[id] = stars;
    nlohmann::json doc = {{"next", index.next}, {"best", best}};
    return ReplaceFileDurably(m_folder / kIndexFile, doc.dump(1) + "\n", error);
}

int MyLevelStore::HighestNumber() const {
    int most = 0;
    std::error_code ec;
    if (m_folder.empty()) return 0;
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == Extension) most = std::max(most, NumberOf(it->path().stem().string()));
    return most;
}

// Returns the first id from index.next on that has no file, and leaves index.next one past it; the
// caller has to write the index for that to last. The file check matters beyond six digits, where
// NumberOf gives 0: if my-999999 and my-1000000 exist, the search starts at 1000000 and returns
// my-1000001.
std::string MyLevelStore::NewId(Index& index) const {
    std::error_code ec;
    for (;; ++index.next) {
        std::string id = IdPrefix + std::to_string(index.next);
        if (!fs::exists(FileOf(id), ec)) {
            ++index.next;
            return id;
        }
    }
}

bool MyLevelStore::Save(CustomLevel& level, std::string& error) {
    if (m_folder.empty()) return error = "the game keeps no data here", false;
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    if (ec) return error = "cannot make the folder " + m_folder.string() + ": " + ec.message(), false;
    if (!level.id.empty() && !ValidId(level.id)) return error = "\"" + level.id + "\" is not the name of a level", false;
    const std::string text = LevelFile::Write(level);
    // Checked before writing, because ReadText refuses a larger file and the saved level could not
    // be loaded again.
    if (text.size() > LevelFile::MaxBytes)
        return error = "the level is " + std::to_string(text.size() / 1024) + " KB; a level file holds at most " +
                       std::to_string(LevelFile::MaxBytes / 1024) + " KB",
               false;
    // Saving under an existing id leaves the index alone, so the best stars stay even when the
    // level has changed.
    if (!level.id.empty()) return ReplaceFileDurably(FileOf(level.id), text, error);
    // A new level: its number first in the index, so that a kill between the two writes never gives
    // the same number twice.
    Index index = ReadIndex();
    std::string id = NewId(index);
    // The level file is not written if the index fails. If only the level file fails, its number
    // is used up and leaves a gap. level.id is set after both writes, so a failed save leaves the
    // level without an id.
    if (!WriteIndex(index, error) || !ReplaceFileDurably(FileOf(id), text, error)) return false;
    level.id = id;
    return true;
}

bool MyLevelStore::Copy(const std::string& id, std::string& newId, std::string& error) {
    CustomLevel level;
    if (!Load(id, level, error)) return false;
    // "Ramp" -> "Ramp 2", "Ramp 2" -> "Ramp 3".
    std::string base = level.title;
    int n = 2;
    // Only a last word of one to three digits counts as a copy number, which also keeps stoi in
    // range. "Ramp 12" becomes "Ramp 13", but "Ramp 2024" becomes "Ramp 2024 2".
    size_t space = base.rfind(' ');
    if (space != std::string::npos && space + 1 < base.size() &&
        base.find_first_not_of("0123456789", space + 1) == std::string::npos && base.size() - space <= 4) {
        n = std::stoi(base.substr(space + 1)) + 1;
        base.resize(space);
    }
    level.title = base + " " + std::to_string(n);
    // Cuts the base and not the finished title, so the number at the end survives.
    if (level.title.size() > 80) level.title = base.substr(0, 70) + " " + std::to_string(n);
    // Without this Save would write over the level being copied.
    level.id.clear();
    if (!Save(level, error)) return false;
    newId = level.id;
    return true;
}

bool MyLevelStore::CopyMainLevel(int subLevelId, std::string& newId, std::string& error) {
    CustomLevel level;
    if (!MainLevelCopy::Make(subLevelId, level, error)) return false;
    level.id.clear();
    if (!Save(level, error)) return false;
    newId = level.id;
    return true;
}

bool MyLevelStore::Import(std::string_view text, PrefabLibrary* prefabs, CustomLevel& out, std::string& error,
                          LevelFileProblem* problem) {
    CustomLevel level;
    // Without prefabs the text is only read; with them it goes through LevelFile::Import. Either
    // way out is assigned after the save, so it carries the new id and stays untouched on failure.
    if (prefabs ? !LevelFile::Import(text, level, *prefabs, error, problem) : !LevelFile::Read(text, level, error, problem))
        return false;
    level.id.clear();
    if (!Save(level, error)) return false;
    out = std::move(level);
    return true;
}

bool MyLevelStore::Delete(const std::string& id, std::string& error) {
    if (!ValidId(id)) return error = "\"" + id + "\" is not the name of a level", false;
    std::error_code ec;
    // remove returns false both for an error and for a file that was not there; ec tells the two
    // apart.
    if (!fs::remove(FileOf(id), ec)) {
        error = ec ? "cannot delete " + FileOf(id).string() + ": " + ec.message() : "there is no level " + id;
        return false;
    }
    SyncFolder(m_folder);
    Index index = ReadIndex();
    if (index.best.erase(id)) {
        // The level is gone either way; stale stars would only wait for an id that is never given again.
        std::string ignored;
        WriteIndex(index, ignored);
    }
    return true;
}

int MyLevelStore::BestStars(const std::string& id) {
    Index index = ReadIndex();
    auto it = index.best.find(id);
    return it == index.best.end() ? 0 : it->second;
}

bool MyLevelStore::RecordStars(const std::string& id, int stars, std::string& error) {
    if (!ValidId(id)) return error = "\"" + id + "\" is not the name of a level", false;
    stars = std::clamp(stars, 0, 3);
    Index index = ReadIndex();
    auto it = index.best.find(id);
    // Equal or lower stars count as success without a write, so a result of 0 never adds an entry.
    if (stars <= (it == index.best.end() ? 0 : it->second)) return true;
    index.best[id] = stars;
    return WriteIndex(index, error);
}

bool MyLevelStore::Play(const std::string& id, std::string& error) {
    MyLevelStore store = ForGame();
    auto level = std::make_shared<CustomLevel>();
    if (!store.Load(id, *level, error)) return false;
    const fs::path folder = store.Folder();
    // The callback outlives the local store, so it captures just the folder and makes a store of
    // its own when the attempt ends.
    return CustomLevelPlay::Start(level, CustomLevelOrigin::MyLevels, [folder](const CustomLevelResult& r) {
        if (!r.won || r.id.empty()) return;
        std::string why;
        MyLevelStore own(folder);
        if (!own.RecordStars(r.id, r.stars, why))
            if (FrameworkLog* log = ServiceHub::Log()) log->Error("my levels: the stars of {0} are not kept: {1}", r.id, why);
    }, error);
}

}  // namespace ww
