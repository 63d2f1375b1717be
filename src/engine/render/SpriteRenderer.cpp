/*
 * Draws a sprite through its node's transform and its material, and reports the space it takes up.
 * The sprite comes from the slot on demand. Size feeds both the mesh and LocalBounds, and
 * LocalBounds in turn gives the world box and the area of the effect layer. While there is no
 * sprite, Draw does nothing and WorldBounds returns false.
 */
#include "engine/SpriteRenderer.h"

#include "SpriteMesh.h"
#include "engine/AssetCache.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"

namespace ww {

namespace {
// The secondary texture an effect material lays over the sprite (rain streaks on a shower).
constexpr std::string_view kEffectTex = "_EffectTex";
constexpr std::string_view kEffectColor = "_EffectColor";

// All four corners are needed because a rotation can make a different one the outermost: a unit
// square at the origin turned by 45 degrees gives a box about 1.41 wide.
Rect TransformedBounds(const Affine2& m, const Rect& r) {
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.XMax(), r.y}), m.Apply({r.XMax(), r.YMax()}),
                 m.Apply({r.x, r.YMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

std::shared_ptr<Sprite> SpriteRenderer::GetSprite() const {
    return m_sprite.Get(*this);
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    m_sprite.Set(std::move(sprite));
}

void SpriteRenderer::SetSpritePath(std::string path) {
    m_sprite.SetPath(std::move(path));
}

Vec2 SpriteRenderer::Size() const {
    auto sprite = GetSprite();
    Vec2 natural = sprite ? sprite->Size() : Vec2{};
    // A size of zero on both axes means unset; with just one axis zero it is used as it stands.
    if (drawMode == SpriteDrawMode::Simple || (size.x == 0 && size.y == 0)) return natural;
    return size;
}

Rect SpriteRenderer::LocalBounds() const {
    auto sprite = GetSprite();
    if (!sprite) return {};
    Vec2 s = Size();
    Vec2 pivot = sprite->Pivot();
    float x0 = -pivot.x * std::fabs(s.x), x1 = x0 + std::fabs(s.x);
    float y0 = -pivot.y * std::fabs(s.y), y1 = y0 + std::fabs(s.y);
    // Mirroring (by flag or by a negative size) turns the rectangle about the pivot.
    auto mirror = [](float& lo, float& hi) {
        // With width 4 and pivot 0.25 the range -1..3 becomes -3..1.
        float a = -hi, b = -lo;
        lo = a;
        hi = b;
    };
    // A negative size and the flip flag cancel out, hence the inequality.
    if ((s.x < 0) != flipX) mirror(x0, x1);
    if ((s.y < 0) != flipY) mirror(y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool SpriteRenderer::WorldBounds(Rect& out) const {
    if (!GetSprite()) return false;
    out = TransformedBounds(LocalToWorld(), LocalBounds());
    return true;
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    auto sprite = GetSprite();
    if (!sprite) return;
    const auto material = SharedMaterial();
    ctx.SetTransform(LocalToWorld());
    ctx.SetTexture(sprite->GetTexture().get(), material->Blend());
    const Color tint = color * material->MainColor();
    // One buffer per thread, reused between draws. The effect layer fills it again, so the
    // sprite's quads have to be submitted first.
    static thread_local std::vector<MeshQuad> quads;
    BuildSpriteMesh(*sprite, drawMode, Size(), flipX, flipY, quads);
    for (const MeshQuad& q : quads)
        ctx.Quad(q.pos, q.uv, tint);

    const TextureProperty* fx = material->FindTextureProperty(kEffectTex);
    if (fx && fx->texture) {
        // Comes after the sprite so that it lies on top. The bounds already include mirroring, but
        // no flip is passed on, so the pattern itself keeps its direction.
        BuildRepeatedMesh(LocalBounds(), fx->scale, fx->offset, quads);
        ctx.SetTexture(fx->texture.get(), material->Blend());
        const Color fxTint = color * material->GetColor(kEffectColor);
        for (const MeshQuad& q : quads)
            ctx.Quad(q.pos, q.uv, fxTint);
    }
}

void SpriteRenderer::Reflect(Reflector& r) {
    m_sprite.Reflect(r, "sprite");
    r.Field("color", color);
    r.Field("flipX", flipX);
    r.Field("flipY", flipY);
    r.Enum("drawMode", drawMode, {"Simple", "Sliced", "Tiled"});
    r.Field("size", size);
    ReflectRenderer(r);
}

}  // namespace ww
