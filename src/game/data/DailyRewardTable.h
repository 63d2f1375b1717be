// One day of the daily-reward calendar. Columns from 3 on: RewardType, ItemIcon, ExtValue.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "framework/DataTable.h"

namespace ww {

class DailyRewardTable : public DataRow {
public:
    // "Coin", "Hint", "Skin" or "Prize".
    const std::string& RewardType() const { return m_rewardType; }
    // Texture name of the reward's picture.
    const std::string& ItemIcon() const { return m_itemIcon; }
    // Amount of coins, hints or spins; unused for "Skin".
    int ExtValue() const { return m_extValue; }

    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

private:
    std::string m_rewardType;
    std::string m_itemIcon;
    int m_extValue = 0;
};

}  // namespace ww
