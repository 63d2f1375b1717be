/*
 * Queues triangles until the texture or blend mode changes, then draws them in one SDL call. State
 * must be set before the vertices it applies to, and the last batch needs an explicit Flush.
 * Flushing restarts vertex numbering at 0, so indices from before it must not be reused.
 */
#include "MeshBatch.h"

#include "engine/DrawLog.h"
#include "engine/SdlBlend.h"
#include "engine/Texture.h"

namespace ww {

void MeshBatch::SetState(const Texture* texture, BlendMode blend) {
    if (texture == m_texture && blend == m_blend) return;
    // The queued triangles belong to the old state, so they go out before it is replaced.
    Flush();
    m_texture = texture;
    m_blend = blend;
}

void MeshBatch::Flush() {
    if (m_indices.empty() || !m_renderer) {
        m_vertices.clear();
        m_indices.clear();
        return;
    }
    const SDL_FRect area = DrawArea(m_renderer);
    if (!InsideArea(m_vertices.data(), m_vertices.size(), area)) {
        ClipToArea(m_vertices, m_indices, area);
        if (m_indices.empty()) {
            m_vertices.clear();
            return;
        }
    }
    SDL_Texture* tex = m_texture ? m_texture->Handle() : nullptr;
    SDL_BlendMode mode = BlendForBatch(ToSdlBlend(m_blend), tex, m_vertices.data(), m_vertices.size());
    if (tex)
        SDL_SetTextureBlendMode(tex, mode);
    else
        SDL_SetRenderDrawBlendMode(m_renderer, mode);
    SDL_RenderGeometry(m_renderer, tex, m_vertices.data(), static_cast<int>(m_vertices.size()),
                       m_indices.data(), static_cast<int>(m_indices.size()));
    if (DrawLog* log = DrawLog::Active())
        log->Geometry(tex, mode, m_vertices.data(), m_vertices.size(), m_indices.data(), m_indices.size());
    // Batches dropped for want of a renderer or clipped away entirely are not counted.
    ++m_drawCalls;
    m_verticesSent += static_cast<int>(m_vertices.size());
    m_vertices.clear();
    m_indices.clear();
}

}  // namespace ww
