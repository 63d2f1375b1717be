/*
 * Draws the particles of the ParticleSystem on the same game object as textured quads. Draw
 * fetches the system, picks texture and corner coordinates from the sprite or the material, and
 * sets transform and texture once for the whole batch. The loop then combines each particle's
 * starting size and colour with the curves over its lifetime. Nothing is written back to the
 * system, which also supplies the bounds.
 */
#include "engine/ParticleSystemRenderer.h"

#include "engine/AssetCache.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Reflect.h"

namespace ww {

std::shared_ptr<Sprite> ParticleSystemRenderer::GetSprite() const {
    return m_sprite.Get(*this);
}

void ParticleSystemRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    m_sprite.Set(std::move(sprite));
}

void ParticleSystemRenderer::SetSpritePath(std::string path) {
    m_sprite.SetPath(std::move(path));
}

ParticleSystem* ParticleSystemRenderer::System() const {
    // The component is remembered after the first successful search; until then every call looks
    // again.
    if (!m_system && GetGameObject()) m_system = GetGameObject()->GetComponent<ParticleSystem>();
    return m_system.Get();
}

bool ParticleSystemRenderer::WorldBounds(Rect& out) const {
    ParticleSystem* ps = System();
    // Without a system there are no bounds, and out is not touched.
    return ps && ps->ParticleBounds(out);
}

void ParticleSystemRenderer::Draw(DrawContext& ctx) {
    ParticleSystem* ps = System();
    if (!ps || ps->ParticleCount() == 0) return;
    const auto material = SharedMaterial();
    const auto sprite = GetSprite();
    std::shared_ptr<Texture> texture = sprite ? sprite->GetTexture() : material->MainTexture();
    // Used when there is no sprite: the whole texture, with v = 1 along the bottom edge.
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    float aspect = 1;
    if (sprite) {
        uv[0] = sprite->Uv(0, 0);
        uv[1] = sprite->Uv(1, 0);
        uv[2] = sprite->Uv(1, 1);
        uv[3] = sprite->Uv(0, 1);
        Rect r = sprite->PixelRect();
        // Only the height is stretched, so the particle's size stays its width. A sprite of zero
        // width keeps the square shape instead of dividing by zero.
        if (r.width > 0) aspect = r.height / r.width;
    }
    ctx.SetTransform(ps->SimulationToWorld());
    ctx.SetTexture(texture.get(), material->Blend());
    const Color tint = material->MainColor();
    const bool fades = !ps->colorOverLifetime.Empty(), grows = !ps->sizeOverLifetime.Empty();
    for (const Particle& p : ps->Particles()) {
        // The share of its life the particle has used, and the place where both curves are read.
        const float t = p.age / p.lifetime;
        // Half the size, because the corners are measured from the particle's centre. An empty
        // curve counts as a factor of 1.
        const float half = p.startSize * (grows ? ps->sizeOverLifetime.Evaluate(t) : 1.0f) * 0.5f;
        const Color c = p.startColor * tint * (fades ? ps->colorOverLifetime.Evaluate(t) : Color::White());
        float cs = 1, sn = 0;
        // Unrotated particles keep cosine 1 and sine 0 and skip the trigonometry.
        if (p.rotation != 0) {
            cs = std::cos(p.rotation * kDeg2Rad);
            sn = std::sin(p.rotation * kDeg2Rad);
        }
        // With size 2, aspect 2 and no rotation, ax is (1, 0) and ay is (0, 2): a quad 2 wide and
        // 4 high.
        const Vec2 ax{cs * half, sn * half}, ay{-sn * half * aspect, cs * half * aspect};
        const Vec2 q[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                           p.position - ax + ay};
        ctx.Quad(q, uv, c);
    }
}

void ParticleSystemRenderer::Reflect(Reflector& r) {
    m_sprite.Reflect(r, "sprite");
    ReflectRenderer(r);
}

}  // namespace ww
