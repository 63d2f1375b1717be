/*
 * Loads UI images from disk with SDL_image, reads an optional JSON file beside each for borders
 * and scale, and keeps the results by name. GetSprite resolves the path, loads the image, then
 * lets ReadSidecar fill in the rest before the sprite is stored. Failures are stored as null
 * entries, so a bad file is read and logged once.
 */
#include "UiAssets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace ww {

// SDL frees a renderer's textures along with it, so this object has to be destroyed before the
// renderer.
UiAssets::~UiAssets() {
    for (auto& [name, sprite] : m_sprites)
        if (sprite && sprite->texture) SDL_DestroyTexture(sprite->texture);
}

// Root "/data" and "UI/a.png" give "/data/UI/a.png"; an empty root leaves the name relative to the
// working directory.
std::string UiAssets::ResolvePath(std::string_view name) const {
    std::string rel(name);
    if (!rel.empty() && rel[0] == '/') return rel;
    std::string root = m_engine.AssetRoot();
    if (!root.empty() && root.back() != '/') root += '/';
    return root + rel;
}

const UiSprite* UiAssets::GetSprite(std::string_view name) {
    if (name.empty()) return nullptr;
    // The key is the name as given, not the resolved path, so a relative and an absolute name for
    // one file make two entries.
    if (auto it = m_sprites.find(name); it != m_sprites.end()) return it->second.get();
    std::string path = ResolvePath(name);
    auto sprite = std::make_unique<UiSprite>();
    sprite->path = path;
    bool ok = false;
    // Without a renderer the image is decoded just for its size, so layout can still work, and no
    // texture is made.
    if (m_renderer) {
        sprite->texture = IMG_LoadTexture(m_renderer, path.c_str());
        if (sprite->texture) {
            SDL_QueryTexture(sprite->texture, nullptr, nullptr, &sprite->textureWidth,
                             &sprite->textureHeight);
            SDL_SetTextureBlendMode(sprite->texture, SDL_BLENDMODE_BLEND);
            ok = true;
        }
    } else if (SDL_Surface* s = IMG_Load(path.c_str())) {
        sprite->textureWidth = s->w;
        sprite->textureHeight = s->h;
        SDL_FreeSurface(s);
        ok = true;
    }
    if (!ok) {
        m_engine.GetLog().Error("UI sprite \"" + std::string(name) + "\": cannot read " + path + ": " +
                                IMG_GetError());
        m_sprites.emplace(std::string(name), nullptr);
        return nullptr;
    }
    sprite->region = {0, 0, static_cast<float>(sprite->textureWidth),
                      static_cast<float>(sprite->textureHeight)};
    ReadSidecar(path, *sprite);
    // Taken before the move; the sprite lives on the heap, so the pointer stays good as the map
    // grows.
    auto* raw = sprite.get();
    m_sprites.emplace(std::string(name), std::move(sprite));
    return raw;
}

void UiAssets::ReadSidecar(const std::string& pngPath, UiSprite& sprite) {
    size_t dot = pngPath.find_last_of('.');
    size_t slash = pngPath.find_last_of('/');
    // A dot counts as the extension's only after the last slash: "/ui/panel.png" gives
    // "/ui/panel", while "/ui.v2/panel" stays whole.
    std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                           ? pngPath.substr(0, dot)
                           : pngPath;
    std::string side = stem + ".sprite.json";
    std::ifstream f(side);
    if (!f) return;  // no sidecar: a plain sprite without borders
    // The false turns exceptions off; bad input comes back as a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        m_engine.GetLog().Error(side + ": not valid JSON; the sprite is used without borders");
        return;
    }
    auto num = [](const nlohmann::json& v, float fallback) {
        return v.is_number() ? v.get<float>() : fallback;
    };
    if (auto b = j.find("border"); b != j.end()) {
        if (b->is_array() && b->size() == 4) {
            // Array order is left, bottom, right, top: [4, 6, 5, 8] sets bottom 6 and top 8. An
            // entry that is not a number counts as 0.
            sprite.borderLeft = num((*b)[0], 0);
            sprite.borderBottom = num((*b)[1], 0);
            sprite.borderRight = num((*b)[2], 0);
            sprite.borderTop = num((*b)[3], 0);
        } else if (b->is_object()) {
            // A missing side yields a null value, which num turns into 0.
            sprite.borderLeft = num(b->value("left", nlohmann::json()), 0);
            sprite.borderBottom = num(b->value("bottom", nlohmann::json()), 0);
            sprite.borderRight = num(b->value("right", nlohmann::json()), 0);
            sprite.borderTop = num(b->value("top", nlohmann::json()), 0);
        } else {
            m_engine.GetLog().Error(side + ": \"border\" must be [left, bottom, right, top]");
        }
    }
    // Zero, negative or non-numeric values are ignored without a log line, and the sprite keeps
    // its default.
    if (auto p = j.find("pixelsPerUnit"); p != j.end() && p->is_number() && p->get<float>() > 0)
        sprite.pixelsPerUnit = p->get<float>();
}

}  // namespace ww
