// Dresses a figure's ten skin nodes with the six textures of a skin-table row (the arm, forearm, leg and
// shank textures each serve both sides), for the level's ragdoll and for the display figures of the
// screens, which can also play one of four poses.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace ww {

class Node;
class Texture;

class RagdollSkin : public Component {
    WW_COMPONENT(RagdollSkin)
public:
    static constexpr size_t NodeCount = 10;
    // Skin node indexes.
    enum : int { Head, Body, Arm, Forearm, Arm2, Forearm2, Leg, Shank, Leg2, Shank2 };
    // Part codes of the texture requests, 1 to 6.
    enum PartCode : int { HeadPart = 1, BodyPart, ArmPart, ForearmPart, LegPart, ShankPart };
    // The poses of SetAnim 0 to 3.
    static constexpr std::array<const char*, 4> AnimNames = {"anim2", "anim4", "anim5", "anim6"};
    // The dressed, posing figure the menu, result and shop screens share.
    static constexpr std::string_view DisplayFigurePrefab = "Prefabs/Entity/SkinFigure.json";
    // Skin parts are drawn at five times their design pixels (the size the new-skin screen shows them),
    // so in the world 500 of their pixels make a unit.
    static constexpr float PartPixelsPerUnit = 500;

    // Designer fields.
    std::array<Handle<Node>, NodeCount> bodyNodes;
    bool isAnim2D = false;  // a display figure of a screen rather than a physics ragdoll

    void Reflect(Reflector& r) override;
    void OnCreate() override;

    void SetSkin(int skinId);
    void SetSkin(const std::string& head, const std::string& body, const std::string& arm,
                 const std::string& forearm, const std::string& leg, const std::string& shank);
    void OnLoadSkinSuccess(const std::string& assetName, const std::shared_ptr<Texture>& asset, int partCode);
    void SetTexture(int index, const std::shared_ptr<Texture>& texture);
    void SetAnim(int animId);
};

}  // namespace ww
