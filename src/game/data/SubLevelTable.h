// A playable level: its asset, countdown and star range. Columns from 3 on: SceneName, LimitTime, Icon,
// FullStarRange.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "framework/DataTable.h"

namespace ww {

class SubLevelTable : public DataRow {
public:
    // Level asset name, shown from "Levels/{0}".
    const std::string& SceneName() const { return m_sceneName; }
    // Countdown length, seconds.
    float LimitTime() const { return m_limitTime; }
    // Texture name in the sub-level list.
    const std::string& Icon() const { return m_icon; }
    // Seconds of the countdown that still give full stars.
    float FullStarRange() const { return m_fullStarRange; }

    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

private:
    std::string m_sceneName;
    float m_limitTime = 0;
    std::string m_icon;
    float m_fullStarRange = 0;
};

}  // namespace ww
