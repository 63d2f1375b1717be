/*
 * Describes a rectangle of a texture in image pixels and turns it into bounds around the pivot and
 * into texture coordinates.
 */
#include "engine/Sprite.h"

namespace ww {

// A zero, negative or NaN pixelsPerUnit becomes 100, so later divisions by it stay valid.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
               SpriteBorder border, std::string name)
    : m_texture(std::move(texture)),
      m_rect(rect),
      m_pivot(pivot),
      m_ppu(pixelsPerUnit > 0 ? pixelsPerUnit : 100),
      m_border(border),
      m_name(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit, SpriteBorder border) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, border);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit) {
    Rect rect;
    if (texture) rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

// The pivot is a fraction of the size and lands on the origin: 0.5, 0.5 on a 2 by 1 sprite gives x
// -1, y -0.5.
Rect Sprite::Bounds() const {
    Vec2 s = Size();
    return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

// With a texture 100 high and a rect at y 20 with height 40, fy 1 gives 0.2 and fy 0 gives 0.6.
Vec2 Sprite::Uv(float fx, float fy) const {
    float tw = m_texture && m_texture->Width() > 0 ? static_cast<float>(m_texture->Width()) : 1.0f;
    float th = m_texture && m_texture->Height() > 0 ? static_cast<float>(m_texture->Height()) : 1.0f;
    // The rect is measured from the top of the image, the fraction from the bottom of the rect.
    return {(m_rect.x + fx * m_rect.width) / tw, (m_rect.y + (1 - fy) * m_rect.height) / th};
}

}  // namespace ww
