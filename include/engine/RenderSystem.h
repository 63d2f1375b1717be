// Draws the world: every enabled camera in depth order, each with the renderers it sees sorted by
// (sorting layer, order in layer, z farther first, registration order), then the debug overlay. Also
// reads the finished frame back for screenshots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/DebugDraw.h"

struct SDL_Rect;
struct SDL_Renderer;

namespace ww {

class Camera;
class Engine;
class MeshBatch;
class Renderer;

class RenderSystem {
public:
    RenderSystem(Engine& engine, SDL_Renderer* renderer);
    ~RenderSystem();
    SDL_Renderer* Renderer() const { return m_renderer; }

    // Draws every camera into the renderer (does not present). Without a renderer it only drops the
    // debug overlay queued this frame.
    void RenderWorld();
    // Draws the renderers of the layer "OverUI" through the main camera, over whatever is drawn already
    // (the engine calls it after the UI).
    void RenderOverUI();

    // The enabled camera tagged "MainCamera", else the first enabled one; null when there is none.
    Camera* MainCamera() const;
    const std::vector<Camera*>& Cameras() const { return m_cameras; }
    size_t RendererCount() const { return m_renderers.size(); }
    // The renderers the camera sees, in drawing order (what RenderWorld draws for it; with overUI, what
    // RenderOverUI draws).
    void CollectVisible(const Camera& camera, std::vector<ww::Renderer*>& out, bool overUI = false) const;

    DebugDraw& Debug() { return m_debug; }

    // The current contents of the render target as RGBA bytes, rows top to bottom.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Writes the current frame as a PNG; logs and returns false on failure.
    bool SavePng(const std::string& path) const;

    struct FrameStats {
        int cameras = 0, drawn = 0, culled = 0, drawCalls = 0, vertices = 0;
    };
    const FrameStats& LastFrameStats() const { return m_stats; }

private:
    friend class Camera;
    friend class ww::Renderer;
    void Register(ww::Renderer* r);
    void Unregister(ww::Renderer* r);
    void Register(Camera* c);
    void Unregister(Camera* c);
    void DrawCamera(Camera& camera);
    // Clips drawing to the camera's rectangle; false when it has no area.
    bool ClipToCamera(const Camera& camera, SDL_Rect& clip);
    void DrawVisible(const Camera& camera, const std::vector<ww::Renderer*>& visible);
    void DrawDebug(Camera& camera);

    Engine& m_engine;
    SDL_Renderer* m_renderer;
    std::unique_ptr<MeshBatch> m_batch;
    std::vector<ww::Renderer*> m_renderers;
    std::vector<Camera*> m_cameras;
    uint64_t m_nextRegistration = 1;
    DebugDraw m_debug;
    FrameStats m_stats;
    struct SortItem;
    mutable std::vector<SortItem> m_sortScratch;
};

}  // namespace ww
