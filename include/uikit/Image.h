// A sprite (or a plain colour without one), drawn simple, nine-sliced, or filled part-way for progress
// bars and round timers.
#pragma once

#include <string>

#include "uikit/UIVisual.h"

namespace ww {

struct UISprite;

enum class ImageType { Simple, Sliced, Filled };
// Horizontal origins: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public UIVisual {
    WW_COMPONENT(Image)
public:
    std::string sprite;  // path below the asset root, e.g. "GameRes/Textures/UI/panel.png"
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool fillCenter = true;  // sliced: draw the middle
    bool keepAspect = false;
    // A material file (its colour multiplies, its blend mode applies, e.g. additive for a glow).
    std::string material;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void Populate(UIDrawList& out, UIStage& ui, const Rect& rect) override;
    Vec2 PreferredSize(UIStage& ui, float width) override;

    // Sizes the rectangle to the sprite's pixels at the reference resolution.
    void SizeToSprite();
    // Drawn instead of sprite while set (a control's pressed or disabled look); empty clears it.
    void SetOverrideSprite(std::string name) { m_override = std::move(name); }
    const std::string& ActiveSprite() const { return m_override.empty() ? sprite : m_override; }

private:
    void DrawShape(UIDrawList& out, const UISprite* s, const Rect& rect, Color c);
    void Sliced(UIDrawList& out, const UISprite& s, const Rect& rect, Color c);
    void Filled(UIDrawList& out, const UISprite* s, const Rect& rect, Color c);
    std::string m_override;
};

}  // namespace ww
