#include "engine/DrawContext.h"

#include <cmath>

#include "MeshBatch.h"
#include "engine/Camera.h"

namespace ww {

namespace {
SDL_Color ToSdl(Color c) {
    return {c.R8(), c.G8(), c.B8(), c.A8()};
}

// The corner a quad's vertices should start from on screen: the top-left one (least x + y). Two triangles
// sharing the top-left to bottom-right diagonal are what the software renderer recognises as an upright
// rectangle and copies as one; in any other order it rasterises both triangles, about three times slower
// for a full-screen quad. The quad itself is the same whichever corner leads.
int FirstCorner(const Vec2 s[4]) {
    int first = 0;
    for (int i = 1; i < 4; ++i)
        if (s[i].x + s[i].y < s[first].x + s[first].y) first = i;
    return first;
}
// An upright rectangle on screen goes to whole pixels. The software renderer copies it as a rectangle,
// cutting its edges to whole pixels on its own, and neighbouring tiles (a conveyor, water) would then
// show a one-pixel gap where their shared edge falls between pixels.
//
// The renderer takes any quad with upright sides for such a copy and reads its texture rectangle from two
// opposite corners, which is only right while the texture runs along the same axes as the screen. A picture
// turned by a quarter (a sprite at exactly 90 degrees) would come out unturned, so such a quad is kept a
// hair off upright and drawn as the two triangles it is.
void SnapUpright(Vec2 s[4], const Vec2 uv[4]) {
    constexpr float kEps = 1e-3f;
    bool textureAlong = true;
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        Vec2 d = s[j] - s[i];
        if (std::fabs(d.x) > kEps && std::fabs(d.y) > kEps) return;  // turned: drawn as triangles
        // Along a level side only u may change, along an upright one only v.
        bool level = std::fabs(d.y) <= kEps;
        float across = level ? uv[j].y - uv[i].y : uv[j].x - uv[i].x;
        if (std::fabs(across) > 1e-6f) textureAlong = false;
    }
    if (!textureAlong) {
        s[0].x += 0.01f;
        return;
    }
    for (int i = 0; i < 4; ++i)
        s[i] = {std::round(s[i].x), std::round(s[i].y)};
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
    SDL_Color colors[4] = {c, c, c, c};
    QuadOnScreen(pos, uv, colors);
}

void DrawContext::Quad(const Vec2 pos[4], const Vec2 uv[4], const Color colors[4]) {
    SDL_Color c[4] = {ToSdl(colors[0]), ToSdl(colors[1]), ToSdl(colors[2]), ToSdl(colors[3])};
    QuadOnScreen(pos, uv, c);
}

void DrawContext::QuadOnScreen(const Vec2 pos[4], const Vec2 uv[4], const SDL_Color colors[4]) {
    Vec2 s[4];
    for (int i = 0; i < 4; ++i)
        s[i] = m_toScreen.Apply(pos[i]);
    SnapUpright(s, uv);
    int first = FirstCorner(s);
    int base = -1;
    for (int k = 0; k < 4; ++k) {
        int i = (first + k) % 4;
        int idx = m_batch.AddVertex(SDL_Vertex{{s[i].x, s[i].y}, colors[i], {uv[i].x, uv[i].y}});
        if (k == 0) base = idx;
    }
    Triangle(base, base + 1, base + 2);
    Triangle(base, base + 2, base + 3);
}

}  // namespace ww
