// Geometry of the UI for one frame, batched by texture and clip into SDL_RenderGeometry calls. Visuals
// add shapes in their local units; the list maps them to screen pixels with the current element's map.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Affine2.h"
#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ww {

enum class BlendMode;

// Laid out like SDL_Vertex: screen position, colour, texture coordinates.
struct UIVertex {
    Vec2 position;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Vec2 uv;
};

class UIDrawList {
public:
    void Begin(SDL_Renderer* renderer);
    // The element being drawn: its local-to-screen map and the alpha of its groups.
    void SetElement(const Affine2& toScreen, float alpha) {
        m_map = toScreen;
        m_alpha = alpha;
    }
    // How what follows blends (a material's mode); Alpha unless set.
    void SetBlend(BlendMode mode);
    // Screen clip rectangle (y down), or none.
    void SetClip(const std::optional<Rect>& clip);

    // A quad over a local rectangle; uv is in texture fractions with v down (0 at the texture's top).
    void Quad(SDL_Texture* texture, const Rect& local, const Rect& uv, Color color);
    // A quad from four local corners (lower left, lower right, upper right, upper left) and their uvs.
    void Quad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color color);
    // A convex fan from local points and uvs around the first point.
    void Fan(SDL_Texture* texture, const Vec2* points, const Vec2* uvs, int count, Color color);

    // Sends what is left to the renderer.
    void Flush();
    int DrawCalls() const { return m_drawCalls; }
    size_t Vertices() const { return m_vertexTotal; }

private:
    void Prepare(SDL_Texture* texture, int vertices);
    void Copy(SDL_Texture* texture, const Rect& local, const Rect& uv, Color color);
    UIVertex Make(Vec2 local, Vec2 uv, Color c) const;

    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_blend = 0, m_pendingBlend = 0;  // a BlendMode
    std::optional<Rect> m_clip, m_pendingClip;
    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
    Affine2 m_map;
    float m_alpha = 1;
    int m_drawCalls = 0;
    size_t m_vertexTotal = 0;
};

}  // namespace ww
