/*
 * Adds a sprite sheet name to the base text fields and looks its sprite up on request.
 */
#include "uikit/RichText.h"

#include "engine/Reflect.h"
#include "uikit/UIStage.h"

namespace ww {

void RichText::Reflect(Reflector& r) {
    TextBase::Reflect(r);
    r.Field("spriteSheet", spriteSheet);
}

const UISprite* RichText::SpriteSheet(UIStage& ui) {
    return ui.GetSprite(spriteSheet);
}

}  // namespace ww
