// Collects screen-space triangles that share a texture and blend mode and hands them to SDL_RenderGeometry
// in one call, which is what keeps a thousand sprites cheap on the software renderer.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/Material.h"
#include "engine/ScreenClip.h"

namespace ww {

class Texture;

class MeshBatch {
public:
    explicit MeshBatch(SDL_Renderer* renderer) : m_renderer(renderer) {}

    // Flushes first when the texture or blend mode changes.
    void SetState(const Texture* texture, BlendMode blend);
    int AddVertex(const SDL_Vertex& v) {
        m_vertices.push_back(v);
        SDL_FPoint& uv = m_vertices.back().tex_coord;
        uv = {UnitCoord(uv.x), UnitCoord(uv.y)};
        return static_cast<int>(m_vertices.size()) - 1;
    }
    void AddIndex(int i) { m_indices.push_back(i); }
    void Flush();
    // What is waiting for the next flush.
    const std::vector<SDL_Vertex>& Vertices() const { return m_vertices; }
    const std::vector<int>& Indices() const { return m_indices; }

    int DrawCalls() const { return m_drawCalls; }
    int VerticesSent() const { return m_verticesSent; }
    void ResetStats() { m_drawCalls = m_verticesSent = 0; }

private:
    SDL_Renderer* m_renderer;
    const Texture* m_texture = nullptr;
    BlendMode m_blend = BlendMode::Alpha;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    int m_drawCalls = 0, m_verticesSent = 0;
};

}  // namespace ww
