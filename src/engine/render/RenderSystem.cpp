/*
 * Draws the world by visiting the registered cameras in order of rising depth. For each camera it
 * sets a clip rectangle, fills the background if asked, then culls and sorts the registered
 * renderers and sends them through one shared batch. Renderers on the over-UI layer are left out
 * of that pass and drawn by RenderOverUI, through the main camera alone. RenderWorld resets the
 * statistics and clears the collected debug shapes, so the over-UI pass belongs after it in a
 * frame.
 */
#include "engine/RenderSystem.h"

#include "engine/DrawLog.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "DebugOverlay.h"
#include "MeshBatch.h"
#include "engine/Camera.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PngImage.h"
#include "engine/Renderer.h"

namespace ww {

struct RenderSystem::SortItem {
    int layer;
    int order;
    float z;
    uint64_t registration;
    ww::Renderer* renderer;
};

namespace {
// Bounds that only touch the edge of the view count as overlapping, so a renderer of zero width or
// height can still be drawn.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.XMax() && b.x <= a.XMax() && a.y <= b.YMax() && b.y <= a.YMax();
}
}  // namespace

RenderSystem::RenderSystem(Engine& engine, SDL_Renderer* renderer)
    : m_engine(engine), m_renderer(renderer), m_batch(std::make_unique<MeshBatch>(renderer)) {}

RenderSystem::~RenderSystem() {
    // Components outliving the system (detached objects kept by a caller) must not call back into it.
    for (ww::Renderer* r : m_renderers) {
        r->m_system = nullptr;
        r->m_slot = -1;
    }
    for (Camera* c : m_cameras)
        c->m_system = nullptr;
}

// A renderer belongs to one system at a time, and registering it again does nothing. The slot is
// its index in m_renderers, which lets Unregister find it without a search.
void RenderSystem::Register(ww::Renderer* r) {
    if (r->m_system) return;
    r->m_system = this;
    r->m_slot = static_cast<int>(m_renderers.size());
    r->m_registration = m_nextRegistration++;
    m_renderers.push_back(r);
}

void RenderSystem::Unregister(ww::Renderer* r) {
    if (r->m_system != this || r->m_slot < 0) return;
    // Order in the list does not matter: sorting uses the registration number.
    size_t slot = static_cast<size_t>(r->m_slot);
    // The last entry fills the gap: removing slot 1 of four moves the renderer from slot 3 to slot
    // 1.
    m_renderers[slot] = m_renderers.back();
    m_renderers[slot]->m_slot = static_cast<int>(slot);
    m_renderers.pop_back();
    // Reset only after the move above: when r is itself the last entry, line order matters,
    // because the move writes its slot once more.
    r->m_system = nullptr;
    r->m_slot = -1;
}

void RenderSystem::Register(Camera* c) {
    if (c->m_system) return;
    c->m_system = this;
    c->m_registration = m_nextRegistration++;
    m_cameras.push_back(c);
}

void RenderSystem::Unregister(Camera* c) {
    if (c->m_system != this) return;
    // Unlike the renderer list, this one keeps its order, since MainCamera falls back on the first
    // camera and equal depths are drawn in list order.
    m_cameras.erase(std::remove(m_cameras.begin(), m_cameras.end(), c), m_cameras.end());
    c->m_system = nullptr;
}

Camera* RenderSystem::MainCamera() const {
    for (Camera* c : m_cameras)
        if (c->GetNode()->Tag() == "MainCamera") return c;
    return m_cameras.empty() ? nullptr : m_cameras.front();
}

// Fills `out` in drawing order, back to front. `overUI` picks which of the two passes is
// collected, so a renderer never appears in both.
void RenderSystem::CollectVisible(const Camera& camera, std::vector<ww::Renderer*>& out, bool overUI) const {
    out.clear();
    const Rect view = camera.VisibleWorldBounds();
    auto& items = m_sortScratch;
    items.clear();
    for (ww::Renderer* r : m_renderers) {
        Node* go = r->GetNode();
        if (!camera.SeesLayer(go->Layer())) continue;
        if ((r->sortingLayer == kLayerOverUI) != overUI) continue;
        Rect b;
        // A renderer that reports no bounds is skipped just like one outside the view.
        if (!r->WorldBounds(b) || !Overlaps(b, view)) continue;
        items.push_back(
            {r->sortingLayer, r->drawOrder, go->GetTransform().Position().z, r->m_registration, r});
    }
    // Registration numbers are unique, so no two items tie and the order stays the same from frame
    // to frame although std::sort is not stable. For example, with equal layer and order, z 5 is
    // drawn before z 2 and so ends up beneath it.
    std::sort(items.begin(), items.end(), [](const SortItem& a, const SortItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first
        return a.registration < b.registration;
    });
    out.reserve(items.size());
    for (auto& it : items)
        out.push_back(it.renderer);
}

void RenderSystem::RenderWorld() {
    m_stats = {};
    if (!m_renderer) {
        // Shapes are dropped even when nothing can be drawn, otherwise they would pile up frame
        // after frame.
        m_debug.Clear();
        return;
    }
    m_batch->ResetStats();
    // Sorting a copy leaves m_cameras in registration order, which MainCamera relies on.
    std::vector<Camera*> cams = m_cameras;
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cams)
        DrawCamera(*c);
    if (Camera* main = MainCamera(); main && !m_debug.Empty()) DrawDebug(*main);
    m_debug.Clear();
    // A null rectangle turns clipping off, so the last camera's area does not limit what is drawn
    // next.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    if (DrawLog* log = DrawLog::Active()) log->Clip(nullptr);
    m_stats.cameras = static_cast<int>(cams.size());
    m_stats.drawCalls = m_batch->DrawCalls();
    m_stats.vertices = m_batch->VerticesSent();
}

// Rounds the camera's pixel rectangle to whole pixels, so a width of 0.4 becomes 0 and returns
// false. In that case the clip already set on the renderer stays as it was.
bool RenderSystem::ClipToCamera(const Camera& camera, SDL_Rect& clip) {
    Rect px = camera.PixelRect();
    clip = {static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)),
            static_cast<int>(std::lround(px.width)), static_cast<int>(std::lround(px.height))};
    if (clip.w <= 0 || clip.h <= 0) return false;
    SDL_RenderSetClipRect(m_renderer, &clip);
    if (DrawLog* log = DrawLog::Active()) log->Clip(&clip);
    return true;
}

void RenderSystem::DrawVisible(const Camera& camera, const std::vector<ww::Renderer*>& visible) {
    m_stats.drawn += static_cast<int>(visible.size());
    DrawContext ctx(*m_batch, camera);
    for (ww::Renderer* r : visible)
        r->Draw(ctx);
    // Whatever is still batched has to go out while this camera's clip is in force.
    m_batch->Flush();
}

void RenderSystem::DrawCamera(Camera& camera) {
    SDL_Rect clip;
    if (!ClipToCamera(camera, clip)) return;
    DrawLog* log = DrawLog::Active();
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& bg = camera.backgroundColor;
        // Without blending, the background replaces the old pixels, alpha included, even when its
        // colour is translucent.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, bg.R8(), bg.G8(), bg.B8(), bg.A8());
        // A filled rectangle rather than SDL_RenderClear, which ignores the clip and would wipe
        // the areas of cameras drawn earlier.
        SDL_RenderFillRect(m_renderer, &clip);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        if (log) log->Fill(clip, {bg.R8(), bg.G8(), bg.B8(), bg.A8()}, SDL_BLENDMODE_NONE);
    }
    std::vector<ww::Renderer*> visible;
    CollectVisible(camera, visible);
    // Summed over cameras: with 10 renderers and two cameras that see 7 and 4 of them, drawn is 11
    // and culled is 9.
    m_stats.culled += static_cast<int>(m_renderers.size() - visible.size());
    DrawVisible(camera, visible);
}

void RenderSystem::RenderOverUI() {
    Camera* camera = MainCamera();
    if (!m_renderer || !camera) return;
    std::vector<ww::Renderer*> visible;
    CollectVisible(*camera, visible, true);
    SDL_Rect clip;
    // Both checks come before any drawing, so an early return leaves the clip unchanged.
    if (visible.empty() || !ClipToCamera(*camera, clip)) return;
    DrawVisible(*camera, visible);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    if (DrawLog* log = DrawLog::Active()) log->Clip(nullptr);
}

void RenderSystem::DrawDebug(Camera& camera) {
    DrawContext ctx(*m_batch, camera);
    DrawDebugOverlay(m_debug, ctx);
    m_batch->Flush();
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!m_renderer || SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0) return false;
    // Four bytes per pixel with no row padding, matching the pitch below: 640 by 480 needs
    // 1,228,800 bytes. The cast comes first so the product is computed in size_t rather than int.
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

bool RenderSystem::SavePng(const std::string& path) const {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) {
        m_engine.GetLog().Error("screenshot " + path + ": the frame could not be read: " + SDL_GetError());
        return false;
    }
    std::string error;
    bool ok = SaveRgbaPng(px.data(), w, h, w * 4, path, error);
    if (!ok) m_engine.GetLog().Error("screenshot " + path + " could not be written: " + error);
    return ok;
}

}  // namespace ww
