/*
 * Turns UI quads and fans into SDL draw calls, gathering triangles that share texture, blend mode
 * and clip into one batch. SetBlend and SetClip only record what is wanted; Prepare compares it
 * with the batch's state and calls Flush before switching. Unrotated rectangles skip the batch and
 * go through Copy, which flushes first so that things paint in the order they were added. Begin
 * must come before the drawing of a frame, and a last Flush after it, or the final batch stays in
 * memory.
 */
#include "uikit/UIDrawList.h"

#include "engine/DrawLog.h"
#include "engine/ScreenClip.h"
#include "engine/SdlBlend.h"
#include "engine/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ww {

// Flush hands the vertex array to SDL through a reinterpret_cast, so size and member offsets have
// to agree exactly.
static_assert(sizeof(UIVertex) == sizeof(SDL_Vertex), "UIVertex must match SDL_Vertex");
static_assert(offsetof(UIVertex, r) == offsetof(SDL_Vertex, color), "UIVertex must match SDL_Vertex");
static_assert(offsetof(UIVertex, uv) == offsetof(SDL_Vertex, tex_coord), "UIVertex must match SDL_Vertex");

namespace {
SDL_BlendMode ToSdl(int mode) {
    return ToSdlBlend(static_cast<BlendMode>(mode));
}
}  // namespace

// Takes effect at the next Prepare, so triangles already queued keep the blend mode they were
// added under.
void UIDrawList::SetBlend(BlendMode mode) {
    m_pendingBlend = static_cast<int>(mode);
}

// Vertices not yet flushed are dropped. The renderer's clip is cleared along with both clip
// fields, because Prepare touches it only when those two differ.
void UIDrawList::Begin(SDL_Renderer* renderer) {
    m_renderer = renderer;
    m_texture = nullptr;
    m_blend = m_pendingBlend = 0;
    m_clip.reset();
    m_pendingClip.reset();
    m_vertices.clear();
    m_indices.clear();
    m_drawCalls = 0;
    m_vertexTotal = 0;
    if (m_renderer) SDL_RenderSetClipRect(m_renderer, nullptr);
}

void UIDrawList::SetClip(const std::optional<Rect>& clip) {
    m_pendingClip = clip;
}

void UIDrawList::Prepare(SDL_Texture* texture, int vertices) {
    bool clipChanged = m_pendingClip.has_value() != m_clip.has_value() ||
                       (m_clip && m_pendingClip && !(*m_clip == *m_pendingClip));
    // A batch may also end for its size: with 59998 vertices queued, a quad's 4 would make 60002,
    // so the queue is drawn first.
    if (texture != m_texture || m_blend != m_pendingBlend || clipChanged ||
        m_vertices.size() + vertices > 60000) {
        // Must run before the fields below change, since it draws the old batch with the old
        // texture, blend mode and clip.
        Flush();
        m_texture = texture;
        m_blend = m_pendingBlend;
        if (clipChanged) {
            m_clip = m_pendingClip;
            if (m_renderer) {
                if (m_clip) {
                    SDL_Rect r{static_cast<int>(std::floor(m_clip->x)),
                               static_cast<int>(std::floor(m_clip->y)),
                               static_cast<int>(std::ceil(m_clip->width)),
                               static_cast<int>(std::ceil(m_clip->height))};
                    if (r.w <= 0 || r.h <= 0) r = {-10, -10, 1, 1};  // an empty clip hides everything
                    SDL_RenderSetClipRect(m_renderer, &r);
                    if (DrawLog* log = DrawLog::Active()) log->Clip(&r);
                } else {
                    SDL_RenderSetClipRect(m_renderer, nullptr);
                    if (DrawLog* log = DrawLog::Active()) log->Clip(nullptr);
                }
            }
        }
    }
}

UIVertex UIDrawList::Make(Vec2 local, Vec2 uv, Color c) const {
    UIVertex v;
    // The transform is applied here, as is m_alpha below, so changing either later leaves queued
    // vertices as they were.
    v.position = m_map.Apply(local);
    v.r = c.R8();
    v.g = c.G8();
    v.b = c.B8();
    v.a = Color::To8(c.a * m_alpha);
    v.uv = {UnitCoord(uv.x), UnitCoord(uv.y)};
    return v;
}

void UIDrawList::Quad(SDL_Texture* texture, const Rect& local, const Rect& uv, Color color) {
    // Unrotated quads go as plain copies: exact to the pixel, and the software renderer's triangle
    // path draws large textured quads wrongly.
    if (m_map.b == 0 && m_map.c == 0) {
        Copy(texture, local, uv, color);
        return;
    }
    Vec2 corners[4] = {
        {local.x, local.y}, {local.XMax(), local.y}, {local.XMax(), local.YMax()}, {local.x, local.YMax()}};
    // Local y grows upwards while the texture's v grows downwards, so the corners at local.y take
    // uv.YMax().
    Vec2 uvs[4] = {{uv.x, uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.y}, {uv.x, uv.y}};
    Quad(texture, corners, uvs, color);
}

void UIDrawList::Quad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color color) {
    // Colour and list alpha count together: 0.01 under an m_alpha of 0.1 gives 0.001 and is
    // skipped, before Prepare could break the current batch for it.
    if (color.a * m_alpha <= 0.002f) return;
    Prepare(texture, 4);
    // Read only after Prepare, which may have emptied the array.
    int base = static_cast<int>(m_vertices.size());
    for (int i = 0; i < 4; ++i)
        m_vertices.push_back(Make(corners[i], uvs[i], color));
    // Two triangles share the diagonal from corner 0 to corner 2; with base 8 the indices are 8,
    // 9, 10 and 8, 10, 11.
    for (int i : {0, 1, 2, 0, 2, 3})
        m_indices.push_back(base + i);
}

void UIDrawList::Copy(SDL_Texture* texture, const Rect& local, const Rect& uv, Color color) {
    float alpha = color.a * m_alpha;
    if (alpha <= 0.002f || local.width <= 0 || local.height <= 0) return;
    // Brings blend mode and clip up to date while reserving no vertices. The Flush after it draws
    // what was queued under the same state, which would otherwise land on top of this rectangle.
    Prepare(texture, 0);
    Flush();
    // p0 is the local top left and p1 the bottom right. A mapping that mirrors an axis brings them
    // out in reverse order, so they are swapped and the flip is passed on to SDL.
    Vec2 p0 = m_map.Apply({local.x, local.YMax()}), p1 = m_map.Apply({local.XMax(), local.y});
    int flip = SDL_FLIP_NONE;
    if (p0.x > p1.x) std::swap(p0.x, p1.x), flip |= SDL_FLIP_HORIZONTAL;
    if (p0.y > p1.y) std::swap(p0.y, p1.y), flip |= SDL_FLIP_VERTICAL;
    // Edges snap to whole pixels, so neighbouring slices meet without a seam.
    int x0 = static_cast<int>(std::lround(p0.x)), y0 = static_cast<int>(std::lround(p0.y));
    // The size is the difference of the rounded edges, not a rounded width: slices from 10.4 to
    // 20.6 and from 20.6 to 30.8 become 10 to 21 and 21 to 31, 11 and 10 pixels wide.
    SDL_Rect dst{x0, y0, static_cast<int>(std::lround(p1.x)) - x0, static_cast<int>(std::lround(p1.y)) - y0};
    if (dst.w <= 0 || dst.h <= 0) return;
    ++m_drawCalls;
    m_vertexTotal += 4;
    // The counters above go up even without a renderer.
    if (!m_renderer) return;
    Uint8 a = Color::To8(alpha);
    DrawLog* log = DrawLog::Active();
    if (!texture) {
        SDL_SetRenderDrawBlendMode(m_renderer, ToSdl(m_blend));
        SDL_SetRenderDrawColor(m_renderer, color.R8(), color.G8(), color.B8(), a);
        SDL_RenderFillRect(m_renderer, &dst);
        if (log) log->Fill(dst, {color.R8(), color.G8(), color.B8(), a}, ToSdl(m_blend));
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Fractions become whole texels: uv.x 0.25 in a texture 256 wide starts at 64.
    SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                 static_cast<int>(std::lround(uv.width * tw)), static_cast<int>(std::lround(uv.height * th))};
    if (src.w <= 0 || src.h <= 0) return;
    // There are no vertices on this path, so a single one carrying just the alpha is made for
    // BlendForBatch.
    SDL_Vertex corner{};
    corner.color.a = a;
    SDL_BlendMode mode = BlendForBatch(ToSdl(m_blend), texture, &corner, 1);
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureColorMod(texture, color.R8(), color.G8(), color.B8());
    SDL_SetTextureAlphaMod(texture, a);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopy(m_renderer, texture, &src, &dst);
    else
        SDL_RenderCopyEx(m_renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    // The modulation is stored in the texture itself and would tint whatever draws with it next.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    if (log) log->Copy(texture, mode, {color.R8(), color.G8(), color.B8(), a}, src, dst, flip);
}

void UIDrawList::Fan(SDL_Texture* texture, const Vec2* points, const Vec2* uvs, int count, Color color) {
    if (count < 3 || color.a * m_alpha <= 0.002f) return;
    Prepare(texture, count);
    int base = static_cast<int>(m_vertices.size());
    for (int i = 0; i < count; ++i)
        m_vertices.push_back(Make(points[i], uvs[i], color));
    // Every triangle starts at point 0, so 5 points give 0-1-2, 0-2-3 and 0-3-4. The outline has
    // to be convex, or at least wholly visible from that first point.
    for (int i = 1; i + 1 < count; ++i) {
        m_indices.push_back(base);
        m_indices.push_back(base + i);
        m_indices.push_back(base + i + 1);
    }
}

void UIDrawList::Flush() {
    if (m_vertices.empty()) return;
    m_vertexTotal += m_vertices.size();
    if (m_renderer) {
        SDL_BlendMode mode = BlendForBatch(ToSdl(m_blend), m_texture,
                                           reinterpret_cast<const SDL_Vertex*>(m_vertices.data()), m_vertices.size());
        if (m_texture) {
            SDL_SetTextureBlendMode(m_texture, mode);
            SDL_SetTextureColorMod(m_texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(m_texture, 255);
        } else {
            SDL_SetRenderDrawBlendMode(m_renderer, ToSdl(m_blend));
        }
        const SDL_Vertex* vertices = reinterpret_cast<const SDL_Vertex*>(m_vertices.data());
        size_t vertexCount = m_vertices.size();
        const int* indices = m_indices.data();
        size_t indexCount = m_indices.size();
        const SDL_FRect area = DrawArea(m_renderer);
        // A batch reaching outside the area is cut in copies, whose static storage keeps its
        // capacity between calls; one that lies inside is drawn straight from the members.
        if (!InsideArea(vertices, vertexCount, area)) {
            static thread_local std::vector<SDL_Vertex> cutVertices;
            static thread_local std::vector<int> cutIndices;
            cutVertices.assign(vertices, vertices + vertexCount);
            cutIndices.assign(m_indices.begin(), m_indices.end());
            ClipToArea(cutVertices, cutIndices, area);
            vertices = cutVertices.data();
            vertexCount = cutVertices.size();
            indices = cutIndices.data();
            indexCount = cutIndices.size();
        }
        // Cutting can leave no triangle at all.
        if (indexCount > 0) {
            SDL_RenderGeometry(m_renderer, m_texture, vertices, static_cast<int>(vertexCount), indices,
                               static_cast<int>(indexCount));
            if (DrawLog* log = DrawLog::Active())
                log->Geometry(m_texture, mode, vertices, vertexCount, indices, indexCount);
        }
    }
    ++m_drawCalls;
    // Emptied without a renderer too, so the arrays do not grow from one batch to the next.
    m_vertices.clear();
    m_indices.clear();
}

}  // namespace ww
