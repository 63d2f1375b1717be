// Level progress: the unlock map and what the menus and result screen derive from it, the designers'
// hint recordings and the time away.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/Const.h"
#include "app/DateTimeText.h"
#include "app/ServiceHub.h"
#include "data/GameLevelTable.h"
#include "engine/Engine.h"
#include "framework/DataTableService.h"
#include "framework/Framework.h"
#include "framework/FrameworkLog.h"
#include "framework/SettingsStore.h"
#include "player/StoredJson.h"
#include "player/UserDataComponent.h"

namespace ww {

namespace {

// Null when the table service or the table is absent. The callers below check for that and go on
// as if the table had no rows.
const DataTable<GameLevelTable>* LevelTable() {
    DataTableService* tables = ServiceHub::DataTable();
    return tables ? tables->GetDataTable<GameLevelTable>() : nullptr;
}

}  // namespace

// Returns a private copy parsed on every call: changes to it count only once written back, as
// AddLevelUnlockData does. Unreadable text is kept aside before the salvaged map is returned,
// because the next write replaces it.
LevelUnlockMap UserDataComponent::GetLevelUnlockData() const {
    SettingsStore* settings = Settings();
    if (!settings) return {};
    std::string text = settings->GetString(Const::UserData::UnlockLevelJson);
    if (StoredJson::IsBlank(text)) return {};
    if (auto map = JsonToObject<LevelUnlockMap>(text)) return *map;
    KeepUnreadable(Const::UserData::UnlockLevelJson, text, "not a JSON map of level stars");
    return StoredJson::SalvageUnlockMap(text);
}

void UserDataComponent::AddLevelUnlockData(int mainLv, int subLv, int starNum, bool forceAdd) {
    // Clamped before the test below, so a negative number counts as a failed level and 5 counts as
    // 3.
    int stars = std::clamp(starNum, 0, 3);
    if (stars == 0 && !forceAdd) {
        if (FrameworkLog* log = ServiceHub::Log()) log->Info("游戏失败不更新解锁关卡信息");
        return;
    }
    LevelUnlockMap map = GetLevelUnlockData();
    auto& subs = map[mainLv];
    auto found = subs.find(subLv);
    // Stars only go up: with 2 stored, a 3 replaces it, while a 1 or a forced 0 returns here. The
    // early return discards the local map, so the store is untouched.
    if (found != subs.end()) {
        // A replay that earns no more stars records nothing and unlocks nothing.
        if (found->second >= stars) return;
        found->second = stars;
    } else {
        subs[subLv] = stars;
    }
    // The new stars are in the map by now, which matters because OpenMainLevels totals this map
    // and not the stored one. A forced unlock with 0 stars does not open the following sub level.
    if (stars >= 1) OpenNextSubLevel(map, subLv);
    OpenMainLevels(map);
    if (SettingsStore* settings = Settings()) {
        settings->SetString(Const::UserData::UnlockLevelJson, ObjectToJson(map));
        settings->Save();
    }
}

// Assumes sub level ids run on by one across main levels: if main level 1 ends at 10 and main
// level 2 starts at 11, passing 10 opens 11 under main level 2. After the last level GetMainLvId
// gives 0 and nothing is added. try_emplace leaves the stars of a level already present as they
// are.
void UserDataComponent::OpenNextSubLevel(LevelUnlockMap& map, int passedSubLv) const {
    int next = passedSubLv + 1;
    int nextMain = GetMainLvId(next);
    // The next sub level opens even in the next main level, whatever stars that one asks for.
    if (nextMain >= 1) map[nextMain].try_emplace(next, 0);
}

void UserDataComponent::OpenMainLevels(LevelUnlockMap& map) const {
    const auto* table = LevelTable();
    if (!table) return;
    // Totals the map passed in, so stars not yet stored count too. What gets opened here has 0
    // stars and cannot change the total, so one pass is enough.
    int total = GetTotalStarInfo(&map).x;
    for (int id : GetCanUnlockMainLvList(total)) {
        // A main level already present must be skipped, as the assignment below would reset its
        // first sub level to 0 stars.
        if (map.count(id)) continue;
        const GameLevelTable* row = table->GetDataRow(id);
        if (row && !row->SublevelArr().empty()) map[id][row->SublevelArr().front()] = 0;
    }
}

// Applies the unlock rules again to stored progress, for example when level 10 was passed and the
// table now lists an 11 that the map lacks. Returns true only when that changed the map. The new
// text is set but Save is not called here, unlike in AddLevelUnlockData.
bool UserDataComponent::DeriveUnlocksAgain() {
    LevelUnlockMap map = GetLevelUnlockData();
    if (map.empty()) return false;
    LevelUnlockMap derived = map;
    for (auto& [mainId, subs] : derived)
        for (auto& [subId, stars] : subs) stars = std::clamp(stars, 0, 3);
    // Walks the map as stored while adding to the derived copy. Levels opened on the way have 0
    // stars, so they would open nothing further.
    for (const auto& [mainId, subs] : map)
        for (const auto& [subId, stars] : subs)
            if (stars >= 1) OpenNextSubLevel(derived, subId);
    OpenMainLevels(derived);
    if (derived == map) return false;
    if (SettingsStore* settings = Settings())
        settings->SetString(Const::UserData::UnlockLevelJson, ObjectToJson(derived));
    return true;
}

void UserDataComponent::GetMainLvInfo(int mainLv, IntPair& mainLvStarInfo, bool& isUnlock, IntPair& seLv,
                                      std::map<int, int>& subLvData) const {
    // Outputs are cleared first, so the early returns below never leave a caller's old values in
    // place.
    mainLvStarInfo = {};
    isUnlock = false;
    seLv = {};
    subLvData = {};
    const auto* table = LevelTable();
    const GameLevelTable* row = table ? table->GetDataRow(mainLv) : nullptr;
    if (!row) return;
    const std::vector<int>& subs = row->SublevelArr();
    // The possible stars and the first and last ids are filled in for a locked main level too; ten
    // sub levels give 30.
    mainLvStarInfo.y = 3 * static_cast<int>(subs.size());
    if (!subs.empty()) seLv = {subs.front(), subs.back()};
    LevelUnlockMap map = GetLevelUnlockData();
    auto it = map.find(mainLv);
    // Being in the map is what unlocked means; the stars do not matter.
    isUnlock = it != map.end();
    if (!isUnlock) return;
    subLvData = it->second;
    for (auto& [sub, stars] : subLvData)
        mainLvStarInfo.x += stars;
}

IntPair UserDataComponent::GetMaxUnlockLevelIds() const {
    // The answer for an empty map.
    IntPair at{1, 1};
    // Ascending order makes the first level without stars the earliest one. With {1: {1: 3, 2: 0},
    // 2: {11: 0}} the result is (1, 2), although main level 2 is open. When every level has stars,
    // the loop ends on the last entry.
    for (const auto& [mainId, subs] : GetLevelUnlockData()) {
        at.x = mainId;
        for (const auto& [subId, stars] : subs) {
            at.y = subId;
            if (stars <= 0) return at;
        }
    }
    if (FrameworkLog* log = ServiceHub::Log())
        log->Info("GetMaxUnlockLevelIds:{0}", "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
    return at;
}

int UserDataComponent::GetMainLvId(int subLv) const {
    const auto* table = LevelTable();
    if (!table) return 0;
    for (const GameLevelTable* row : table->GetAllDataRows()) {
        const std::vector<int>& subs = row->SublevelArr();
        // Skips a row by its last id alone, so the last id in a row has to be its largest;
        // otherwise a listed sub level would be missed.
        if (subs.empty() || subs.back() < subLv) continue;
        if (std::find(subs.begin(), subs.end(), subLv) != subs.end()) return row->Id();
    }
    return 0;
}

// Goes by the star requirement alone, so main levels that are already open are in the list as
// well; OpenMainLevels filters them out.
std::vector<int> UserDataComponent::GetCanUnlockMainLvList(int ownTotalStar) const {
    std::vector<int> out;
    if (const auto* table = LevelTable()) {
        for (const GameLevelTable* row : table->GetAllDataRows())
            if (row->UnlockNeedStar() <= ownTotalStar) out.push_back(row->Id());
    }
    return out;
}

IntPair UserDataComponent::GetTotalStarInfo(const LevelUnlockMap* unlockDt) const {
    // Declared outside the if because unlockDt may point to it until the end of the method.
    LevelUnlockMap stored;
    if (!unlockDt) {
        stored = GetLevelUnlockData();
        unlockDt = &stored;
    }
    IntPair info;
    for (const auto& [mainId, subs] : *unlockDt)
        for (const auto& [subId, stars] : subs)
            info.x += stars;
    // The possible total comes from the whole table, not from the unlocked levels: 20 sub levels
    // give 60 however few are open. Without a table it stays 0.
    if (const auto* table = LevelTable()) {
        for (const GameLevelTable* row : table->GetAllDataRows())
            info.y += 3 * static_cast<int>(row->SublevelArr().size());
    }
    return info;
}

int UserDataComponent::GetPassLvCount() const {
    int passed = 0;
    for (const auto& [mainId, subs] : GetLevelUnlockData())
        for (const auto& [subId, stars] : subs)
            passed += stars > 0;
    return passed;
}

std::string UserDataComponent::HintStepFolder() const {
#ifdef __ANDROID__
    // The package is read-only on a device; the recording goes to the app's own data folder.
    Framework* framework = ServiceHub::GetFramework();
    std::string base = framework ? framework->Config().dataDir : std::string();
    return base + "/HintSteps";
#else
    // The asset root is ".../Assets/MainGame": the recording lands beside the hint files the game reads.
    std::filesystem::path root = const_cast<UserDataComponent*>(this)->GetEngine().AssetRoot();
    // generic_string gives forward slashes on every platform, which suits the "/lv_" that
    // SaveHintStep appends.
    return (root / "Config" / "LevelHintStep").lexically_normal().generic_string();
#endif
}

std::string UserDataComponent::SaveHintStep(int m_curLvId, const std::vector<HintStep>& hintSteps) const {
    std::string folder = HintStepFolder();
    std::string path = folder + "/lv_" + std::to_string(m_curLvId) + ".txt";
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, opening the file
    // fails and is reported below.
    std::filesystem::create_directories(folder, ec);
    // trunc replaces an earlier recording of the same level.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << ObjectToJson(hintSteps);
    // Covers both a file that did not open and a write that has put the stream into a failed
    // state.
    if (!file) {
        if (FrameworkLog* log = ServiceHub::Log()) log->Error("cannot write the hint steps to {0}", path);
        return {};
    }
    if (FrameworkLog* log = ServiceHub::Log()) log->Info("保存第{0}关步骤:{1}", m_curLvId, path);
    return path;
}

double UserDataComponent::GetLastPlayInterval() const {
    double now = GetGameClock().Now();
    SettingsStore* settings = Settings();
    std::string saved = settings ? settings->GetString(Const::UserData::ExitTime) : std::string();
    if (StoredJson::IsBlank(saved)) return 0;
    std::optional<LocalDate> exit = DateTimeText::Parse(saved);
    if (!exit) {
        if (FrameworkLog* log = ServiceHub::Log())
            log->Warning("player data '{0}' is not a time: \"{1}\"; taken as now",
                         std::string(Const::UserData::ExitTime), saved);
        return 0;
    }
    // Both times are in seconds, so an exit 90 seconds ago gives 1.5.
    return (now - DateTimeText::ToUnixSeconds(*exit)) / 60.0;
}

}  // namespace ww
