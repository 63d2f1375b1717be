/*
 * Thin entry points for the "My levels" screens: storage calls go on to MyLevelStore, and text and
 * share-code conversions go to LevelFile. No state is kept here between calls.
 */
#include "mylevels/MyLevelsData.h"

#include "app/ServiceHub.h"
#include "engine/Engine.h"
#include "level/LevelFile.h"
#include "player/MyLevelStore.h"

namespace ww::MyLevelsData {

std::vector<CustomLevel> All() {
    MyLevelStore store = MyLevelStore::ForGame();
    std::vector<CustomLevel> out;
    for (const MyLevelEntry& e : store.List()) {
        CustomLevel level;
        std::string error;
        // A stored level that fails to load is left out and its error dropped, so the result can
        // be shorter than the store's list.
        if (store.Load(e.id, level, error)) out.push_back(std::move(level));
    }
    return out;
}

bool Load(const std::string& id, CustomLevel& out, std::string& error) {
    return MyLevelStore::ForGame().Load(id, out, error);
}

bool Save(CustomLevel& level, std::string& error) { return MyLevelStore::ForGame().Save(level, error); }

bool Copy(const std::string& id, std::string& newId, std::string& error) {
    return MyLevelStore::ForGame().Copy(id, newId, error);
}

bool Remove(const std::string& id, std::string& error) { return MyLevelStore::ForGame().Delete(id, error); }

int Stars(const std::string& id) { return MyLevelStore::ForGame().BestStars(id); }

bool Play(const std::string& id, std::string& error) { return MyLevelStore::Play(id, error); }

bool Import(const std::string& text, CustomLevel& out, std::string& error) {
    ServiceHub* hub = ServiceHub::Instance();
    // Without a service hub the import is called with a null prefab library.
    PrefabLibrary* prefabs = hub ? &hub->GetEngine().GetPrefabs() : nullptr;
    return MyLevelStore::ForGame().Import(text, prefabs, out, error);
}

std::string FileText(const CustomLevel& level) { return LevelFile::Write(level); }

bool ReadFile(const std::string& text, CustomLevel& out, std::string& error) {
    // Read into a local first, so a rejected text leaves the caller's level as it was.
    CustomLevel level;
    if (!LevelFile::Read(text, level, error)) return false;
    out = std::move(level);
    return true;
}

std::string ShareCode(const CustomLevel& level) { return LevelFile::ToShareCode(level); }

bool ShareCodeText(const std::string& code, std::string& text, std::string& error) {
    CustomLevel level;
    if (!LevelFile::FromShareCode(code, level, error)) return false;
    // The decoded level is written out as file text again, so a code can go through the same
    // import as a file.
    text = LevelFile::Write(level);
    return true;
}

}  // namespace ww::MyLevelsData
