#include "engine/DrawContext.h"

#include "MeshBatch.h"
#include "engine/Camera.h"

namespace ww {

namespace {
SDL_Color ToSdl(Color c) {
    return {c.R8(), c.G8(), c.B8(), c.A8()};
}
}  // namespace

DrawContext::DrawContext(MeshBatch& batch, const Camera& camera)
    : m_batch(batch),
      m_camera(camera),
      m_worldToScreen(camera.WorldToScreen()),
      m_toScreen(m_worldToScreen) {}

void DrawContext::SetTransform(const Affine2& localToWorld) {
    m_toScreen = m_worldToScreen * localToWorld;
}

void DrawContext::SetTexture(const Texture* texture, BlendMode blend) {
    // A texture that never reached the GPU (no renderer) draws as plain colour.
    if (texture && !texture->Handle()) texture = nullptr;
    m_batch.SetState(texture, blend);
}

int DrawContext::Vertex(Vec2 position, Vec2 uv, Color color) {
    Vec2 s = m_toScreen.Apply(position);
    return m_batch.AddVertex(SDL_Vertex{{s.x, s.y}, ToSdl(color), {uv.x, uv.y}});
}

void DrawContext::Triangle(int i0, int i1, int i2) {
    m_batch.AddIndex(i0);
    m_batch.AddIndex(i1);
    m_batch.AddIndex(i2);
}

void DrawContext::Quad(const Vec2 pos[4], const Vec2 uv[4], Color color) {
    SDL_Color c = ToSdl(color);
    int base = -1;
    for (int i = 0; i < 4; ++i) {
        Vec2 s = m_toScreen.Apply(pos[i]);
        int idx = m_batch.AddVertex(SDL_Vertex{{s.x, s.y}, c, {uv[i].x, uv[i].y}});
        if (i == 0) base = idx;
    }
    Triangle(base, base + 1, base + 2);
    Triangle(base, base + 2, base + 3);
}

void DrawContext::Quad(const Vec2 pos[4], const Vec2 uv[4], const Color colors[4]) {
    int base = Vertex(pos[0], uv[0], colors[0]);
    for (int i = 1; i < 4; ++i)
        Vertex(pos[i], uv[i], colors[i]);
    Triangle(base, base + 1, base + 2);
    Triangle(base, base + 2, base + 3);
}

}  // namespace ww
