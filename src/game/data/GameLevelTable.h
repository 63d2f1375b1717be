// A main level (chapter): its title key, its sub levels in play order and the stars that open it. Columns
// from 3 on: Name, SublevelArr, Icon, UnlockNeedStar.
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "framework/DataTable.h"

namespace ww {

class GameLevelTable : public DataRow {
public:
    // Localization key of the title.
    const std::string& Name() const { return m_name; }
    // Sub level ids in play order.
    const std::vector<int>& SublevelArr() const { return m_sublevelArr; }
    // Texture name of the picture.
    const std::string& Icon() const { return m_icon; }
    // Total stars needed to unlock it.
    int UnlockNeedStar() const { return m_unlockNeedStar; }

    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

private:
    std::string m_name;
    std::vector<int> m_sublevelArr;
    std::string m_icon;
    int m_unlockNeedStar = 0;
};

}  // namespace ww
