#include "uikit/RichText.h"

#include "engine/Reflect.h"
#include "uikit/UiSystem.h"

namespace ww {

void RichText::Reflect(Reflector& r) {
    TextBase::Reflect(r);
    r.Field("spriteSheet", spriteSheet);
}

const UiSprite* RichText::SpriteSheet(UiSystem& ui) {
    return ui.GetSprite(spriteSheet);
}

}  // namespace ww
