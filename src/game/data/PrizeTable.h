// A prize-wheel segment, in wheel order. Columns from 3 on: Type, Icon, ExtValue, Ratio.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "framework/DataTable.h"

namespace ww {

class PrizeTable : public DataRow {
public:
    // "Coin", "Hint" or "Skin".
    const std::string& Type() const { return m_type; }
    // Texture name of the segment's picture.
    const std::string& Icon() const { return m_icon; }
    // Amount of coins or hints.
    int ExtValue() const { return m_extValue; }
    // Draw weight; 0 is shown but never drawn.
    int Ratio() const { return m_ratio; }

    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

private:
    std::string m_type;
    std::string m_icon;
    int m_extValue = 0;
    int m_ratio = 0;
};

}  // namespace ww
