/*
 * Draws a chosen part of a texture as one quad, tinted by the visual's colour and by the
 * material's if there is one. Its natural size is that part in texture pixels, without
 * pixels-per-unit scaling.
 */
#include "uikit/RawImage.h"

#include "engine/Material.h"
#include "engine/Reflect.h"
#include "uikit/UITransform.h"
#include "uikit/UIDrawList.h"
#include "uikit/UISprite.h"
#include "uikit/UIStage.h"

namespace ww {

void RawImage::Reflect(Reflector& r) {
    UIVisual::Reflect(r);
    r.Field("texture", texture);
    r.Field("uvRect", uvRect);
    r.Field("material", material);
}

Vec2 RawImage::PreferredSize(UIStage& ui, float) {
    const UISprite* s = ui.GetSprite(texture);
    // Negative tells SizeToSprite to change nothing.
    if (!s) return {-1, -1};
    return {s->textureWidth * uvRect.width, s->textureHeight * uvRect.height};
}

void RawImage::SizeToSprite() {
    UITransform* rt = GetUITransform();
    Vec2 size = PreferredSize(UIStage::Of(GetEngine()), 0);
    if (!rt || size.x < 0) return;
    rt->SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RawImage::Populate(UIDrawList& out, UIStage& ui, const Rect& rect) {
    const UISprite* s = texture.empty() ? nullptr : ui.GetSprite(texture);
    Color c = DrawColor();
    if (const Material* m = ui.GetMaterial(material)) {
        c = c * m->MainColor();
        out.SetBlend(m->Blend());
    }
    // uvRect is y up from the texture's bottom; the draw list wants v down.
    Rect uv{uvRect.x, 1 - uvRect.YMax(), uvRect.width, uvRect.height};
    // A uvRect with y 0 and height 0.25, the bottom quarter, has become v 0.75 to 1.
    out.Quad(s ? s->texture : nullptr, rect, uv, c);
    // Keeps the material's blend mode from leaking into later drawing.
    out.SetBlend(BlendMode::Alpha);
}

}  // namespace ww
