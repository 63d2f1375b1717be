// Textures and sprites the UI draws, loaded once by name from GameRes/Textures and kept for the run.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "uikit/UiSprite.h"

struct SDL_Renderer;

namespace ww {

class Engine;

class UiAssets {
public:
    UiAssets(Engine& engine, SDL_Renderer* renderer) : m_engine(engine), m_renderer(renderer) {}
    ~UiAssets();
    UiAssets(const UiAssets&) = delete;
    UiAssets& operator=(const UiAssets&) = delete;

    // "UI/ButtonPrimary" is GameRes/Textures/UI/ButtonPrimary.png with its sidecar ButtonPrimary.sprite.json
    // (pivot, border, pixelsPerUnit); a name ending in .png is a path (relative to the asset root unless
    // absolute). Null, logged once, when the file cannot be read.
    const UiSprite* GetSprite(std::string_view name);
    // The file a sprite name stands for.
    std::string ResolvePath(std::string_view name) const;

private:
    void ReadSidecar(const std::string& pngPath, UiSprite& sprite);

    Engine& m_engine;
    SDL_Renderer* m_renderer;
    std::map<std::string, std::unique_ptr<UiSprite>, std::less<>> m_sprites;  // null entry: failed
};

}  // namespace ww
