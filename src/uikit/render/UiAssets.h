// Textures and sprites the UI draws, loaded once by path and kept for the run.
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

    // A path relative to the asset root (or absolute), e.g. "GameRes/Textures/UI/panel.png", read with its
    // sidecar panel.sprite.json (border, pixelsPerUnit). Null, logged once, when the file cannot be read.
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
