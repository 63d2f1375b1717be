// A region of a texture with a pivot and a pixels-per-unit scale, ready to be drawn in the world.
#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace ww {

// 9-slice borders in texture pixels, measured inwards from each edge of the sprite's rect.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
public:
    // rect: pixels in the texture with x, y at its top-left corner (as image editors show it); pivot: a
    // fraction of the rect with (0, 0) at the bottom left; pixelsPerUnit: texture pixels per world unit.
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
           SpriteBorder border = {}, std::string name = {});

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                          SpriteBorder border = {});
    // A sprite covering the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);

    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    const std::string& Name() const { return m_name; }
    Rect PixelRect() const { return m_rect; }
    Vec2 Pivot() const { return m_pivot; }
    float PixelsPerUnit() const { return m_ppu; }
    SpriteBorder Border() const { return m_border; }

    // World units at scale 1.
    Vec2 Size() const { return {m_rect.width / m_ppu, m_rect.height / m_ppu}; }
    // Local rectangle in world units with the pivot at the origin.
    Rect Bounds() const;
    // Texture coordinate of a point given as a fraction (0..1, bottom-left origin) of the rect.
    Vec2 Uv(float fx, float fy) const;

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
    Vec2 m_pivot;
    float m_ppu;
    SpriteBorder m_border;
    std::string m_name;
};

}  // namespace ww
