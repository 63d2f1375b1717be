// A text with inline icons: <sprite=N> shows cell N of the sprite sheet (a strip of square cells).
// The game's sheet has 0 star, 1 coin, 2 hint, 3 video, 4 wheel, 5 key.
#pragma once

#include "uikit/TextBase.h"

namespace ww {

class RichText : public TextBase {
    WW_COMPONENT(RichText)
public:
    std::string spriteSheet = "GameRes/Textures/UI/icons.png";

    void Reflect(Reflector& r) override;

protected:
    bool AllowsSprites() const override { return true; }
    const UISprite* SpriteSheet(UIStage& ui) override;
};

}  // namespace ww
