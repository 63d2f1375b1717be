/*
 * Holds a sprite given as an object or as a path that is looked up on first use. While m_resolved
 * is set, Get returns m_sprite as it is.
 */
#include "engine/SpriteSlot.h"

#include "engine/AssetCache.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/Sprite.h"

namespace ww {

std::shared_ptr<Sprite> SpriteSlot::Get(const Component& owner) const {
    // Without an engine the slot stays unresolved, so a later call tries again.
    if (!m_resolved && owner.GetNode() && owner.GetNode()->GetEngine()) {
        m_sprite = owner.GetEngine().GetAssets().GetSprite(m_path);
        m_resolved = true;
    }
    return m_sprite;
}

void SpriteSlot::Prefetch(const Component& owner) const {
    if (!m_resolved && !m_path.empty() && owner.GetNode() && owner.GetNode()->GetEngine())
        owner.GetEngine().GetAssets().PrefetchSprite(m_path);
}

void SpriteSlot::Set(std::shared_ptr<Sprite> sprite) {
    m_sprite = std::move(sprite);
    m_path.clear();
    m_resolved = true;
}

void SpriteSlot::SetPath(std::string path) {
    m_path = std::move(path);
    m_sprite.reset();
    // An empty path needs no lookup: it simply means no sprite.
    m_resolved = m_path.empty();
}

void SpriteSlot::Reflect(Reflector& r, std::string_view name) {
    std::string path = m_path;
    r.Field(name, path);
    // Reading back the same path keeps the sprite already loaded.
    if (r.IsReading() && path != m_path) SetPath(std::move(path));
}

}  // namespace ww
