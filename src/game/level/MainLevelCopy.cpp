/*
 * Joins three sources into one CustomLevel: the sub level's table row, its prefab text and its
 * recorded hint steps. A missing row, an unreadable asset or a hint text that does not parse ends
 * the work with false and an error. Everything is gathered in a local level and moved to the
 * caller's only at the end, so a failed call leaves that one untouched.
 */
#include "level/MainLevelCopy.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "data/GameLevelTable.h"
#include "data/SubLevelTable.h"
#include "framework/DataTableService.h"
#include "framework/LocalizationService.h"
#include "framework/ResourceService.h"

namespace ww {

namespace {

// Opens in binary mode so the text keeps its bytes as they are on disk. The comma expressions set
// the error, then return false.
bool ReadAsset(const std::string& assetName, std::string& text, std::string& error) {
    ResourceService* resources = ServiceHub::Resource();
    if (!resources) return error = "the game is not running", false;
    std::ifstream in(resources->ResolvePath(assetName), std::ios::binary);
    if (!in) return error = assetName + ": cannot be read", false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

}  // namespace

bool MainLevelCopy::Make(int subLevelId, CustomLevel& out, std::string& error) {
    DataTableService* tables = ServiceHub::DataTable();
    const auto* subs = tables ? tables->GetDataTable<SubLevelTable>() : nullptr;
    const SubLevelTable* row = subs ? subs->GetDataRow(subLevelId) : nullptr;
    if (!row) return error = "SubLevelTable has no row " + std::to_string(subLevelId), false;
    int mainLevel = 0, place = 0;
    // A sub level that no main level lists is still copied: mainLevel stays 0 and the title falls
    // back to the bare id. Places count from 1, so index 2 in main level 1's list gives "1-3".
    if (const auto* mains = tables->GetDataTable<GameLevelTable>())
        for (const GameLevelTable* m : mains->GetAllDataRows()) {
            const auto& list = m->SublevelArr();
            auto it = std::find(list.begin(), list.end(), subLevelId);
            if (it != list.end()) {
                mainLevel = m->Id();
                place = static_cast<int>(it - list.begin()) + 1;
                break;
            }
        }
    CustomLevel level;
    if (!ReadAsset(PathUtil::GetEntityPath("Levels/" + row->SceneName()), level.prefab, error)) return false;
    std::string hintText;
    const std::string hintAsset = PathUtil::GetConfigPath("LevelHintStep/lv_" + std::to_string(subLevelId));
    if (!ReadAsset(hintAsset, hintText, error)) return false;
    auto steps = HintStep::FromJson(hintText);
    if (!steps) return error = hintAsset + ": not a list of steps", false;
    level.solution = std::move(*steps);
    level.limitTime = row->LimitTime();
    level.fullStarRange = row->FullStarRange();
    // A main level outside the backdrop range, or the 0 of an unlisted sub level, takes the
    // nearest valid backdrop.
    level.backdrop = std::clamp(mainLevel, CustomLevel::MinBackdrop, CustomLevel::MaxBackdrop);
    LocalizationService* l = ServiceHub::Localization();
    level.title = (l ? l->GetString("LEVEL") : std::string("LEVEL")) + " " +
                  (mainLevel ? std::to_string(mainLevel) + "-" + std::to_string(place) : std::to_string(subLevelId));
    out = std::move(level);
    return true;
}

}  // namespace ww
