// A random reward of the treasure chests. Columns from 3 on: RewardType, ExtValue, Ratio.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "framework/DataTable.h"

namespace ww {

class TreasureDataTable : public DataRow {
public:
    // "Cion", "Hint", "Skin" or "Dollar".
    const std::string& RewardType() const { return m_rewardType; }
    // Amount; the skin id for "Skin"; an index into the visit's dollar amounts for "Dollar".
    int ExtValue() const { return m_extValue; }
    // Draw weight.
    int Ratio() const { return m_ratio; }

    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

private:
    std::string m_rewardType;
    int m_extValue = 0;
    int m_ratio = 0;
};

}  // namespace ww
