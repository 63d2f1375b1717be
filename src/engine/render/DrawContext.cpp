#include "engine/DrawContext.h"

#include <algorithm>
#include <cmath>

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

namespace {

constexpr float MaxCellPixels = 512;

// A quad whose screen corners form a rectangle with sides along the axes (a sprite that is not turned).
bool AxisAligned(const Vec2 s[4]) {
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    return (same(s[0].y, s[1].y) && same(s[1].x, s[2].x) && same(s[2].y, s[3].y) && same(s[3].x, s[0].x)) ||
           (same(s[0].x, s[1].x) && same(s[1].y, s[2].y) && same(s[2].x, s[3].x) && same(s[3].y, s[0].y));
}

}  // namespace

void DrawContext::Quad(const Vec2 pos[4], const Vec2 uv[4], Color color) {
    SDL_Color c = ToSdl(color);
    Vec2 s[4], t[4];
    for (int i = 0; i < 4; ++i) {
        s[i] = m_toScreen.Apply(pos[i]);
        t[i] = uv[i];
    }
    // The software renderer maps the texture wrongly onto triangles that reach far past the target's
    // edges (a backdrop wider than the screen shows a skewed half). A quad that is not turned is cut to
    // the camera's rectangle here, its texture coordinates cut with it, so every triangle stays on screen.
    Rect view = m_camera.PixelRect();
    float x0 = view.x - 1, y0 = view.y - 1, x1 = view.XMax() + 1, y1 = view.YMax() + 1;
    float minX = std::min({s[0].x, s[1].x, s[2].x, s[3].x}),
          maxX = std::max({s[0].x, s[1].x, s[2].x, s[3].x});
    float minY = std::min({s[0].y, s[1].y, s[2].y, s[3].y}),
          maxY = std::max({s[0].y, s[1].y, s[2].y, s[3].y});
    if (view.width > 0 && view.height > 0 && AxisAligned(s) &&
        (minX < x0 || maxX > x1 || minY < y0 || maxY > y1)) {
        if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1) return;  // wholly off screen
        if (maxX - minX > 0 && maxY - minY > 0) {
            const Vec2 o[4] = {s[0], s[1], s[2], s[3]};
            for (int i = 0; i < 4; ++i) {
                float nx = std::clamp(o[i].x, x0, x1), ny = std::clamp(o[i].y, y0, y1);
                // Along each axis the texture coordinate moves linearly between the two corners that
                // differ on that axis.
                int ax = -1, ay = -1;
                for (int j = 0; j < 4; ++j) {
                    if (j == i) continue;
                    if (std::fabs(o[j].y - o[i].y) < 0.01f) ax = j;
                    if (std::fabs(o[j].x - o[i].x) < 0.01f) ay = j;
                }
                Vec2 uvNew = uv[i];
                if (ax >= 0) uvNew = uvNew + (uv[ax] - uv[i]) * ((nx - o[i].x) / (o[ax].x - o[i].x));
                if (ay >= 0) uvNew = uvNew + (uv[ay] - uv[i]) * ((ny - o[i].y) / (o[ay].y - o[i].y));
                t[i] = uvNew;
                s[i] = {nx, ny};
            }
        }
    }
    // Large triangles come out skewed in the software renderer too (its fixed-point steps overflow), so
    // a big quad that is not turned goes in as a grid of cells no larger than MaxCellPixels.
    int cols = 1, rows = 1;
    if (AxisAligned(s)) {
        float w = std::max({s[0].x, s[1].x, s[2].x, s[3].x}) - std::min({s[0].x, s[1].x, s[2].x, s[3].x});
        float h = std::max({s[0].y, s[1].y, s[2].y, s[3].y}) - std::min({s[0].y, s[1].y, s[2].y, s[3].y});
        cols = std::clamp(static_cast<int>(std::ceil(w / MaxCellPixels)), 1, 16);
        rows = std::clamp(static_cast<int>(std::ceil(h / MaxCellPixels)), 1, 16);
    }
    if (cols == 1 && rows == 1) {
        int base = -1;
        for (int i = 0; i < 4; ++i) {
            int idx = m_batch.AddVertex(SDL_Vertex{{s[i].x, s[i].y}, c, {t[i].x, t[i].y}});
            if (i == 0) base = idx;
        }
        Triangle(base, base + 1, base + 2);
        Triangle(base, base + 2, base + 3);
        return;
    }
    // Corners 0, 1 run along one side and 3, 2 along the opposite one.
    auto at = [](const Vec2 q[4], float u, float v) {
        Vec2 a = q[0] + (q[1] - q[0]) * u, b = q[3] + (q[2] - q[3]) * u;
        return a + (b - a) * v;
    };
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k) {
            float u0 = static_cast<float>(k) / cols, u1 = static_cast<float>(k + 1) / cols;
            float v0 = static_cast<float>(r) / rows, v1 = static_cast<float>(r + 1) / rows;
            const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
            int base = -1;
            for (int i = 0; i < 4; ++i) {
                Vec2 p = at(s, us[i], vs[i]), q = at(t, us[i], vs[i]);
                int idx = m_batch.AddVertex(SDL_Vertex{{p.x, p.y}, c, {q.x, q.y}});
                if (i == 0) base = idx;
            }
            Triangle(base, base + 1, base + 2);
            Triangle(base, base + 2, base + 3);
        }
}

void DrawContext::Quad(const Vec2 pos[4], const Vec2 uv[4], const Color colors[4]) {
    int base = Vertex(pos[0], uv[0], colors[0]);
    for (int i = 1; i < 4; ++i)
        Vertex(pos[i], uv[i], colors[i]);
    Triangle(base, base + 1, base + 2);
    Triangle(base, base + 2, base + 3);
}

}  // namespace ww
