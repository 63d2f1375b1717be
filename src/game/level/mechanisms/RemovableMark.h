// The one look every removable piece shares, whatever it is (board, latch, hook, pin, sticky ball,
// stopper, cover, shelf): a dashed outline of light and dark dashes that follows the shape a tap hits and
// slowly runs around it, and a small tap badge at its upper right. It does not rest on the piece's colour,
// so it reads for colour-blind players and on every backdrop. A physics target that a tap removes adds it
// to its own object when it is enabled, so it goes with the piece; while the target is no longer removable
// (or is being removed) nothing is drawn.
#pragma once

#include <memory>
#include <vector>

#include "engine/Renderer.h"

namespace ww {

class Collider;
class Texture;

class RemovableMark : public Renderer {
    WW_COMPONENT(RemovableMark)
public:
    RemovableMark();

    static constexpr const char* kBadgeArt = "GameRes/Textures/World/Level/tap_badge.png";
    static constexpr float kLineWidth = 0.09f;   // world units
    static constexpr float kGap = 0.05f;         // between the shape and the line's inner edge
    static constexpr float kLightDash = 0.22f;   // lengths along the outline
    static constexpr float kDarkDash = 0.14f;
    static constexpr float kRunSpeed = 0.35f;    // units a second the dashes run around
    static constexpr float kBadgeSize = 0.5f;    // the badge's diameter
    static constexpr int kDrawOrder = 90;        // above every piece of the level's default layer
    static constexpr float kDesignHalfWidth = 5.4f;  // a level's design is 10.8 units wide

    // Whether the mark shows now: its object carries a removable physics target that is not going.
    bool Showing() const;
    // The outlines it draws, in world units: one closed loop per collider of its object that a tap hits
    // (solid colliders; triggers only when there is no solid one), already moved out by the gap.
    void Outlines(std::vector<std::vector<Vec2>>& loops) const;
    // Where the badge's centre sits, in world units; false when there is no outline.
    bool BadgeCentre(Vec2& out) const;

    bool WorldBounds(Rect& out) const override;
    void Draw(DrawContext& ctx) override;
    void Reflect(Reflector& r) override;

    // The mark of a piece, added when the piece is removable and has none; null otherwise.
    static RemovableMark* EnsureOn(Node& node);

protected:
    void PrefetchArt() override;

private:
    void TapColliders(std::vector<Collider*>& out) const;

    std::shared_ptr<Texture> m_badge;
};

}  // namespace ww
