// The figure on the result, wheel and new-skin screens: the ragdoll's parts drawn as UI images (built at
// creation under the node), dressed in a skin's colours and playing a pose: 0 cheer, 1 slump after a
// loss, 2 wave, 3 jump for joy.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace ww {

class Node;
class Image;

class ResultFigure : public Component {
    WW_COMPONENT(ResultFigure)
public:
    static constexpr int PoseCount = 4;

    // Designer field: how many UI units one pixel of the ragdoll sprites takes.
    float scale = 4;

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnDestroy() override;

    void Dress(int skinId);
    // Unknown ids stand still.
    void SetAnim(int animId);
    int Skin() const { return m_skin; }
    int Anim() const { return m_anim; }

private:
    // Which texture of a skin-table row dresses a part (0: none, the part keeps its own picture).
    enum SkinSlot { NoSlot, HeadSlot, BodySlot, ArmSlot, ForearmSlot, LegSlot, ShankSlot, SleeveSlot };
    struct Part {
        Handle<Node> node;
        Handle<Image> image;
        bool clothed = false;
        SkinSlot slot = NoSlot;
        std::string plain;  // the picture without a skin of its own
    };
    Node* MakePart(Node* parent, const char* name, const char* sprite, float w, float h, float x, float y,
                   bool clothed, SkinSlot slot, float pivotY = 1.0f);
    // The skin's own pictures, when the package has every one of them.
    bool SkinPictures(int skinId, std::array<std::string, 7>& out) const;
    void StopPose();
    void ApplyColours();

    std::vector<Part> m_parts;
    Handle<Node> m_body, m_head, m_armL, m_armR, m_legL, m_legR;
    int m_skin = 1, m_anim = -1;
    bool m_built = false;
    bool m_ownPictures = false;
};

}  // namespace ww
