#include "uikit/RawImage.h"

#include "engine/Material.h"
#include "engine/Reflect.h"
#include "uikit/RectTransform.h"
#include "uikit/UiDrawList.h"
#include "uikit/UiSprite.h"
#include "uikit/UiSystem.h"

namespace ww {

void RawImage::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("texture", texture);
    r.Field("uvRect", uvRect);
    r.Field("material", material);
}

Vec2 RawImage::PreferredSize(UiSystem& ui, float) {
    const UiSprite* s = ui.GetSprite(texture);
    if (!s) return {-1, -1};
    return {s->textureWidth * uvRect.width, s->textureHeight * uvRect.height};
}

void RawImage::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    Vec2 size = PreferredSize(UiSystem::Of(GetEngine()), 0);
    if (!rt || size.x < 0) return;
    rt->SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RawImage::Populate(UiDrawList& out, UiSystem& ui, const Rect& rect) {
    const UiSprite* s = texture.empty() ? nullptr : ui.GetSprite(texture);
    Color c = DrawColor();
    if (const Material* m = ui.GetMaterial(material)) {
        c = c * m->MainColor();
        out.SetBlend(m->Blend());
    }
    // uvRect is y up from the texture's bottom; the draw list wants v down.
    Rect uv{uvRect.x, 1 - uvRect.YMax(), uvRect.width, uvRect.height};
    out.Quad(s ? s->texture : nullptr, rect, uv, c);
    out.SetBlend(BlendMode::Alpha);
}

}  // namespace ww
