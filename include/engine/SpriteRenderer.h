// Draws a sprite at its object's transform (position, z rotation, lossy scale). Sliced and tiled modes
// stretch or repeat the sprite over `size` (world units) and keep its 9-slice borders at their natural size.
#pragma once

#include <memory>
#include <string>

#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteSlot.h"

namespace ww {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
    WW_COMPONENT(SpriteRenderer)
public:
    Color color = Color::White();
    bool flipX = false, flipY = false;  // mirror about the pivot
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{0, 0};  // world units, used by Sliced and Tiled; zero means the sprite's own size

    // Resolved from the sprite path on first use; null only when no sprite was ever given.
    std::shared_ptr<Sprite> GetSprite() const;
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // Asset path as the designer's "sprite" field holds it, e.g. "GameRes/Textures/World/crate.png".
    const std::string& SpritePath() const { return m_sprite.Path(); }
    void SetSpritePath(std::string path);

    // Drawn size in world units before the transform's scale: the sprite's size in Simple mode, else size.
    Vec2 Size() const;
    void SetSize(Vec2 s) { size = s; }
    // Local rectangle (pivot at the origin) covered by the drawing, before the transform.
    Rect LocalBounds() const;

    bool WorldBounds(Rect& out) const override;
    void Draw(DrawContext& ctx) override;
    void Reflect(Reflector& r) override;

private:
    void PrefetchArt() override { m_sprite.Prefetch(*this); }
    SpriteSlot m_sprite;
};

}  // namespace ww
