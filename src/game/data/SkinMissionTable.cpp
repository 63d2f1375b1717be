/*
 * Fills one milestone from its text; the page is bounded to 0 to 2, the reward pair by the dollar
 * limit and the skins needed by the count limit.
 */
#include "data/SkinMissionTable.h"

#include "data/DataRowReader.h"

namespace ww {

bool SkinMissionTable::ParseDataRow(std::string_view dataRowString, const std::any&) {
    DataRowReader columns(dataRowString);
    m_id = columns.Id();
    m_missionId = columns.Int(3, "MissionId", 0, 2);
    m_rewardRange = columns.Vector2(4, "RewardRange", 0, DataRowReader::kMostDollars);
    m_unlockNum = columns.Int(5, "UnlockNum", 0, DataRowReader::kMostCount);
    return true;
}

}  // namespace ww
