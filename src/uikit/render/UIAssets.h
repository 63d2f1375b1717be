// The engine's sprites and materials as the UI draws them, looked up once by path and kept while some
// live component names them (see KeepOnly).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "uikit/UISprite.h"

namespace ww {

class Engine;
class Material;
class Sprite;

class UIAssets {
public:
    explicit UIAssets(Engine& engine) : m_engine(engine) {}
    UIAssets(const UIAssets&) = delete;
    UIAssets& operator=(const UIAssets&) = delete;

    // A sprite path as the asset cache takes it ("GameRes/Textures/UI/panel.png", or a sheet region
    // "sheet.png#name"), read with its sidecar (border, pixelsPerUnit). A file that does not load draws as
    // the cache's checkerboard (and is logged by it); null only for an empty path.
    const UISprite* GetSprite(std::string_view path);
    // A material file; null for an empty path.
    const Material* GetMaterial(std::string_view path);
    // Forgets the sprites and materials whose paths are not in used, so that the asset cache can free
    // their pictures. The pointers handed out for the others stay valid; those forgotten must have no
    // holder left (the UI stage passes every path a live component names).
    void KeepOnly(const std::unordered_set<std::string>& used);
    size_t SpriteCount() const { return m_sprites.size(); }

private:
    struct Entry {
        std::shared_ptr<Sprite> sprite;
        UISprite ui;
    };
    Engine& m_engine;
    std::map<std::string, Entry, std::less<>> m_sprites;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> m_materials;
};

}  // namespace ww
