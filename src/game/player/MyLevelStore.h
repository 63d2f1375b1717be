// The player's own levels, in the folder "MyLevels" of the data folder: one level file each
// ("my-<n>.level", docs/level-format.md), and "index.json" with the next number to give and each level's
// best stars, kept apart from the main levels' progress. Every write replaces its file atomically (a
// temporary file flushed and renamed over it), so a kill loses at most the change being written and
// never a level. A file in the folder that does not read is reported and skipped; nothing else is
// touched by it, and it stays where it is.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "level/CustomLevel.h"
#include "level/LevelFile.h"

namespace ww {

class PrefabLibrary;

struct MyLevelEntry {
    std::string id;
    std::string title;
    int backdrop = 1;
    int bestStars = 0;       // 0: not won yet
    bool hasSolution = false;
};

class MyLevelStore {
public:
    static constexpr const char* FolderName = "MyLevels";
    static constexpr const char* IdPrefix = "my-";
    static constexpr const char* Extension = ".level";

    explicit MyLevelStore(std::filesystem::path folder);
    // The store in the running game's data folder (an empty folder, which stores nothing, when the game
    // keeps no data).
    static MyLevelStore ForGame();
    const std::filesystem::path& Folder() const { return m_folder; }

    // Every level that reads, by number; the files that do not, in Problems() ("my-3.level: what is
    // wrong"), each also logged once.
    std::vector<MyLevelEntry> List();
    const std::vector<std::string>& Problems() const { return m_problems; }

    bool Load(const std::string& id, CustomLevel& out, std::string& error) const;
    // Writes the level under its id; a level without one gets the next "my-<n>" (set in level.id).
    bool Save(CustomLevel& level, std::string& error);
    // A copy of a stored level under a new id (its title with " 2", " 3"... as for a file copied);
    // newId is set. Its stars start at 0.
    bool Copy(const std::string& id, std::string& newId, std::string& error);
    // A main level as the start of a level of one's own, stored under a new id.
    bool CopyMainLevel(int subLevelId, std::string& newId, std::string& error);
    // A level file from elsewhere (an import, a share code's text), checked as the game will play it when
    // prefabs is given, stored under a new id. The level stored is in out.
    // problem, when given, says the kind of a refusal (LevelFile::ProblemKey gives its message).
    bool Import(std::string_view text, PrefabLibrary* prefabs, CustomLevel& out, std::string& error,
                LevelFileProblem* problem = nullptr);
    bool Delete(const std::string& id, std::string& error);

    int BestStars(const std::string& id);
    // Keeps the better of the stored stars and these (0..3). False only when it could not be written.
    bool RecordStars(const std::string& id, int stars, std::string& error);

    // Plays a stored level from the player's list: the result's stars are recorded here when they beat
    // the best, and back returns to the list. False with error when it cannot be loaded or started.
    static bool Play(const std::string& id, std::string& error);

    // "my-12" and the like: letters, digits and "-" only, at most 40 (no path can be made of it).
    static bool ValidId(std::string_view id);

private:
    struct Index {
        int next = 1;
        std::map<std::string, int> best;
    };
    std::filesystem::path FileOf(const std::string& id) const { return m_folder / (id + Extension); }
    // The index as stored; an unreadable one is reported, kept beside as "index.json.unreadable" and
    // started again from the files.
    Index ReadIndex();
    bool WriteIndex(const Index& index, std::string& error);
    // The highest number of a "my-<n>" file in the folder.
    int HighestNumber() const;
    std::string NewId(Index& index) const;

    std::filesystem::path m_folder;
    std::vector<std::string> m_problems;
};

}  // namespace ww
