/*
 * Draws the particles of the ParticleSystem on the same node, one textured quad per particle. Draw
 * finds the system through System, sets its simulation-to-world transform once, and then works out
 * size, colour and rotation for each particle from its age. The particles belong to the system and
 * are only read here; the bounds come from the system as well.
 */
#include "engine/ParticleRenderer.h"

#include "engine/AssetCache.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Reflect.h"

namespace ww {

std::shared_ptr<Sprite> ParticleRenderer::GetSprite() const {
    return m_sprite.Get(*this);
}

void ParticleRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    m_sprite.Set(std::move(sprite));
}

void ParticleRenderer::SetSpritePath(std::string path) {
    m_sprite.SetPath(std::move(path));
}

ParticleSystem* ParticleRenderer::System() const {
    // The search is repeated while m_system is empty, so a system added to the node later is still
    // found.
    if (!m_system && GetNode()) m_system = GetNode()->Get<ParticleSystem>();
    return m_system.Get();
}

bool ParticleRenderer::WorldBounds(Rect& out) const {
    ParticleSystem* ps = System();
    return ps && ps->ParticleBounds(out);
}

void ParticleRenderer::Draw(DrawContext& ctx) {
    ParticleSystem* ps = System();
    if (!ps || ps->ParticleCount() == 0) return;
    const auto material = SharedMaterial();
    const auto sprite = GetSprite();
    // A sprite brings its own texture, and the material's is used without one; blend mode and tint
    // come from the material either way.
    std::shared_ptr<Texture> texture = sprite ? sprite->GetTexture() : material->MainTexture();
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    float aspect = 1;
    if (sprite) {
        uv[0] = sprite->Uv(0, 0);
        uv[1] = sprite->Uv(1, 0);
        uv[2] = sprite->Uv(1, 1);
        uv[3] = sprite->Uv(0, 1);
        Rect r = sprite->PixelRect();
        // Particle size is the width, and the height follows the sprite's shape: 32 x 64 pixels
        // give an aspect of 2.
        if (r.width > 0) aspect = r.height / r.width;
    }
    ctx.SetTransform(ps->SimulationToWorld());
    ctx.SetTexture(texture.get(), material->Blend());
    const Color tint = material->MainColor();
    const bool fades = !ps->colorByAge.Empty(), grows = !ps->sizeByAge.Empty();
    for (const Particle& p : ps->Particles()) {
        // EmitOne keeps lifetime above zero and Simulate removes a particle once its age reaches
        // it, so t stays below 1.
        const float t = p.age / p.lifetime;
        const float half = p.size * (grows ? ps->sizeByAge.Evaluate(t) : 1.0f) * 0.5f;
        const Color c = p.color * tint * (fades ? ps->colorByAge.Evaluate(t) : Color::White());
        float cs = 1, sn = 0;
        if (p.rotation != 0) {
            cs = std::cos(p.rotation * kDeg2Rad);
            sn = std::sin(p.rotation * kDeg2Rad);
        }
        // Half the width and half the height as turned vectors. Size 2 at 90 degrees with aspect 1
        // gives ax = (0, 1) and ay = (-1, 0).
        const Vec2 ax{cs * half, sn * half}, ay{-sn * half * aspect, cs * half * aspect};
        // The corners run in the same order as uv: bottom-left, bottom-right, top-right, top-left.
        const Vec2 q[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                           p.position - ax + ay};
        ctx.Quad(q, uv, c);
    }
}

void ParticleRenderer::Reflect(Reflector& r) {
    m_sprite.Reflect(r, "sprite");
    ReflectRenderer(r);
}

}  // namespace ww
