// A whole texture (or a part of it through a UV rectangle), e.g. a card picture loaded at run time.
#pragma once

#include <string>

#include "uikit/UIVisual.h"

namespace ww {

class RawImage : public UIVisual {
    WW_COMPONENT(RawImage)
public:
    std::string texture;      // path below the asset root, e.g. "GameRes/Textures/UI/panel.png"
    Rect uvRect{0, 0, 1, 1};  // fractions of the texture, y up from its bottom
    std::string material;     // a material file, as for Image

    void Reflect(Reflector& r) override;
    void Populate(UIDrawList& out, UIStage& ui, const Rect& rect) override;
    Vec2 PreferredSize(UIStage& ui, float width) override;
    // Sizes the rectangle to the texture's pixels times the UV rectangle.
    void SizeToSprite();
};

}  // namespace ww
