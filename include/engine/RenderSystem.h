// Draws the world: every camera, its visible renderers by sorting layer and order.
#pragma once

struct SDL_Renderer;

namespace ww {

class Engine;

class RenderSystem {
public:
    RenderSystem(Engine& engine, SDL_Renderer* renderer) : m_engine(engine), m_renderer(renderer) {}
    ~RenderSystem();
    SDL_Renderer* Renderer() const { return m_renderer; }
    void RenderWorld();

private:
    Engine& m_engine;
    SDL_Renderer* m_renderer;
};

}  // namespace ww
