// A ragdoll skin: one texture per body part and how the player gets it. Columns from 3 on: HeadTex, BodyTex,
// ArmTex, ForearmTex, LegTex, ShankTex, WayForGet, ExtParm.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "framework/DataTable.h"

namespace ww {

class SkinTable : public DataRow {
public:
    // Head texture.
    const std::string& HeadTex() const { return m_headTex; }
    // Body texture.
    const std::string& BodyTex() const { return m_bodyTex; }
    // Upper-arm texture.
    const std::string& ArmTex() const { return m_armTex; }
    // Forearm texture.
    const std::string& ForearmTex() const { return m_forearmTex; }
    // Thigh texture.
    const std::string& LegTex() const { return m_legTex; }
    // Shank texture.
    const std::string& ShankTex() const { return m_shankTex; }
    // 0 coins, 1 videos, 2 daily reward, 3 prize wheel, 4 levels passed, 5 treasure chests.
    int WayForGet() const { return m_wayForGet; }
    // Price, videos or levels needed, by WayForGet.
    int ExtParm() const { return m_extParm; }

    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

private:
    std::string m_headTex;
    std::string m_bodyTex;
    std::string m_armTex;
    std::string m_forearmTex;
    std::string m_legTex;
    std::string m_shankTex;
    int m_wayForGet = 0;
    int m_extParm = 0;
};

}  // namespace ww
