/*
 * Resolves a path to a flat UISprite or a Material through the engine's asset cache and remembers
 * the answer in a map keyed by that path. Each sprite entry holds the shared engine sprite beside
 * the UISprite filled from it, and KeepOnly erases entries, which gives up their shared
 * references.
 */
#include "UIAssets.h"

#include "engine/AssetCache.h"
#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Sprite.h"

namespace ww {

const UISprite* UIAssets::GetSprite(std::string_view path) {
    if (path.empty()) return nullptr;
    if (auto it = m_sprites.find(path); it != m_sprites.end()) return &it->second.ui;
    Entry e;
    e.sprite = m_engine.GetAssets().GetSprite(path);
    UISprite& s = e.ui;
    s.path = std::string(path);
    // With no sprite, the entry is still stored with just its path filled in, so the next call
    // finds it and does not ask the cache again.
    if (e.sprite) {
        const auto& tex = e.sprite->GetTexture();
        s.texture = tex ? tex->Handle() : nullptr;
        s.engineTexture = tex.get();
        s.textureWidth = tex ? tex->Width() : 0;
        s.textureHeight = tex ? tex->Height() : 0;
        s.region = e.sprite->PixelRect();
        SpriteBorder b = e.sprite->Border();
        s.borderLeft = b.left, s.borderBottom = b.bottom, s.borderRight = b.right, s.borderTop = b.top;
        s.pixelsPerUnit = e.sprite->PixelsPerUnit();
        s.fallback = tex && tex->IsFallback();
    }
    // std::map never moves its elements, so this address survives later insertions and the erasing
    // of other entries.
    return &m_sprites.emplace(std::string(path), std::move(e)).first->second.ui;
}

const Material* UIAssets::GetMaterial(std::string_view path) {
    if (path.empty()) return nullptr;
    if (auto it = m_materials.find(path); it != m_materials.end()) return it->second.get();
    auto m = m_engine.GetAssets().GetMaterial(path);
    return m_materials.emplace(std::string(path), std::move(m)).first->second.get();
}

void UIAssets::KeepOnly(const std::unordered_set<std::string>& used) {
    auto drop = [&used](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (used.count(it->first))
                ++it;
            else
                it = map.erase(it);
        }
    };
    drop(m_sprites);
    drop(m_materials);
}

}  // namespace ww
