// Draws the particles of the ParticleSystem on its object as turned, tinted quads. The texture is the
// renderer's sprite, else its material's main texture, else plain colour; additive blending comes from
// the material. Disabling this renderer hides the particles while the system keeps running.
#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteSlot.h"

namespace ww {

class ParticleSystem;

class ParticleRenderer : public Renderer {
    WW_COMPONENT(ParticleRenderer)
public:
    std::shared_ptr<Sprite> GetSprite() const;
    void SetSprite(std::shared_ptr<Sprite> sprite);
    const std::string& SpritePath() const { return m_sprite.Path(); }
    void SetSpritePath(std::string path);
    ParticleSystem* System() const;

    bool WorldBounds(Rect& out) const override;
    void Draw(DrawContext& ctx) override;
    void Reflect(Reflector& r) override;

private:
    void PrefetchArt() override { m_sprite.Prefetch(*this); }
    SpriteSlot m_sprite;
    mutable Handle<ParticleSystem> m_system;
};

}  // namespace ww
