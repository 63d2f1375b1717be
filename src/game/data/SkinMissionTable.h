// A milestone of the skin-collection bar in the skin shop. Columns from 3 on: MissionId, RewardRange,
// UnlockNum.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "framework/DataTable.h"

namespace ww {

class SkinMissionTable : public DataRow {
public:
    // Skin-shop page (0, 1 or 2) whose owned skins count.
    int MissionId() const { return m_missionId; }
    // Dollar reward range x to y.
    Vec2 RewardRange() const { return m_rewardRange; }
    // Owned skins of that page needed.
    int UnlockNum() const { return m_unlockNum; }

    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

private:
    int m_missionId = 0;
    Vec2 m_rewardRange;
    int m_unlockNum = 0;
};

}  // namespace ww
