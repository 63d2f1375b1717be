// Textures and other engine assets read from the asset root, cached by path.
#pragma once

struct SDL_Renderer;

namespace ww {

class Engine;

class AssetCache {
public:
    AssetCache(Engine& engine, SDL_Renderer* renderer) : m_engine(engine), m_renderer(renderer) {}
    ~AssetCache();

private:
    Engine& m_engine;
    SDL_Renderer* m_renderer;
};

}  // namespace ww
