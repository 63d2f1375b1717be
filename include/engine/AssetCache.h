// Textures, sprites and materials read from the asset root, cached by path. Nothing here returns null: a
// file that is missing or broken is logged (naming the path) and replaced by a visible checkerboard, so a
// wrong name in a level shows up on screen instead of crashing it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Material.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace ww {

class Engine;

class AssetCache {
public:
    AssetCache(Engine& engine, SDL_Renderer* renderer);
    ~AssetCache();
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    // A PNG (or any format the image library reads) by path relative to the asset root, e.g.
    // "GameRes/Textures/World/crate.png". Absolute paths are taken as they are.
    std::shared_ptr<Texture> GetTexture(std::string_view path);
    // A sprite: "dir/name.png" for the whole image (with the optional sidecar "dir/name.sprite.json" giving
    // pivot, border and pixelsPerUnit), or "dir/sheet.png#region" for a named region of a sheet whose
    // sidecar lists "regions".
    std::shared_ptr<Sprite> GetSprite(std::string_view path);
    // Region names listed in the sidecar of a sheet, in file order.
    std::vector<std::string> SpriteNames(std::string_view sheetPath);
    // A material described by a small JSON file (see docs/rendering.md). The result is shared by every
    // caller; take Clone() before changing it.
    std::shared_ptr<Material> GetMaterial(std::string_view path);

    // Makes a texture from pixels built in code (a generated icon, a downloaded picture) and caches it
    // under name. The surface stays the caller's.
    std::shared_ptr<Texture> AddTexture(std::string name, SDL_Surface* surface);
    // The checkerboard used for files that did not load.
    std::shared_ptr<Texture> FallbackTexture() const { return m_fallback; }
    // Forgets cached assets; those still in use stay alive with their users.
    void Clear();

    // The full file name of a path relative to the asset root.
    std::string Resolve(std::string_view path) const;

private:
    struct SheetInfo;
    std::shared_ptr<Texture> LoadTexture(const std::string& path);
    std::shared_ptr<Texture> TextureFromSurface(const std::string& path, SDL_Surface* surface, bool fallback);
    const SheetInfo& Sheet(const std::string& imagePath);
    std::shared_ptr<Sprite> FallbackSprite(const std::string& name);

    Engine& m_engine;
    SDL_Renderer* m_renderer;
    std::shared_ptr<Texture> m_fallback;
    std::unordered_map<std::string, std::shared_ptr<Texture>> m_textures;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> m_sprites;
    std::unordered_map<std::string, std::shared_ptr<Material>> m_materials;
    std::unordered_map<std::string, std::unique_ptr<SheetInfo>> m_sheets;
};

}  // namespace ww
