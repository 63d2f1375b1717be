// A backdrop picture that always fills the main camera's view. Levels and the game scene are drawn for a
// 9:16 screen; on a taller one the camera shows the whole width and more above and below, on a wider one
// (a tablet) the whole height and more at the sides, where a picture of the design's size would end in bare
// background colour.
//
// Without extensions the picture grows, keeping its proportions and its centre, until it covers the view; it
// never shrinks below the size it was given. With extensions (`above`, `below`, `sides`: pictures made to
// continue this one) the picture keeps its design size, so it stays in register with the level drawn over
// it, and the extensions fill the rest: `above` and `below` the picture (Background layer, pinned to its
// top and bottom edges), `sides` at both sides (the right as drawn, the left mirrored, pinned to the
// picture's edges). The sides are drawn over the level (Foreground layer), framing its edges, and only while
// no other backdrop (a level's own) is showing.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace ww {

class Node;

class BackdropCover : public Component {
    WW_COMPONENT(BackdropCover)
public:
    // Designer fields: sprite paths, all optional.
    std::string above, below, sides;

    void Reflect(Reflector& r) override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

    // How much a picture of `picture` size must grow to cover a view of `view` size (at least 1).
    static float CoverScale(Vec2 picture, Vec2 view);
    bool Extends() const { return !above.empty() || !below.empty() || !sides.empty(); }
    // The extension objects, made when a view first needs them; null until then.
    Node* Extension(const char* name) const;

private:
    void Fit();
    void Extend(Vec2 view);
    Node* Piece(const char* name, const std::string& sprite, int layer, bool flip);
    Vec3 m_baseScale{1, 1, 1}, m_baseWorldScale{1, 1, 1};
    Vec2 m_view{-1, -1};
    int m_others = -1;
    bool m_started = false;
};

}  // namespace ww
