/*
 * Keeps drawing operations as a list of commands and can play them back in order on an SDL
 * renderer. Clip, Fill, Geometry and Copy append one command apiece, copying rectangles, colours,
 * vertices and indices but holding textures as bare pointers, so the textures must still exist at
 * replay. Replay leaves the list as it is, so one log can be played more than once. A shared
 * pointer names the log that drawing code such as MeshBatch::Flush reports to, or null when
 * nothing is recorded.
 */
#include "engine/DrawLog.h"

namespace ww {

namespace {
// Not owned: the log has to stay alive until SetActive is given another pointer or null.
DrawLog* g_active = nullptr;
}  // namespace

DrawLog* DrawLog::Active() {
    return g_active;
}

void DrawLog::SetActive(DrawLog* log) {
    g_active = log;
}

void DrawLog::Clip(const SDL_Rect* rect) {
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommand::Kind::Clip;
    // A null rect means clipping is switched off; hasRect keeps that apart from a real rectangle
    // that happens to be empty.
    c.hasRect = rect != nullptr;
    if (rect) c.rect = *rect;
}

void DrawLog::Fill(const SDL_Rect& rect, SDL_Color color, SDL_BlendMode blend) {
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommand::Kind::Fill;
    c.rect = rect;
    c.color = color;
    c.blend = blend;
}

void DrawLog::Geometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices, size_t vertexCount,
                       const int* indices, size_t indexCount) {
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommand::Kind::Geometry;
    c.texture = texture;
    c.blend = blend;
    // Copied, since the caller may reuse its buffers at once: MeshBatch clears its own right after
    // logging.
    c.vertices.assign(vertices, vertices + vertexCount);
    c.indices.assign(indices, indices + indexCount);
}

void DrawLog::Copy(SDL_Texture* texture, SDL_BlendMode blend, SDL_Color modulation, const SDL_Rect& src,
                   const SDL_Rect& dst, int flip) {
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommand::Kind::Copy;
    c.texture = texture;
    c.blend = blend;
    c.color = modulation;
    c.src = src;
    c.rect = dst;
    c.flip = flip;
}

void DrawLog::Replay(SDL_Renderer* r) const {
    for (const DrawCommand& c : commands) {
        switch (c.kind) {
            case DrawCommand::Kind::Clip:
                SDL_RenderSetClipRect(r, c.hasRect ? &c.rect : nullptr);
                break;
            case DrawCommand::Kind::Fill:
                SDL_SetRenderDrawBlendMode(r, c.blend);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRect(r, &c.rect);
                break;
            case DrawCommand::Kind::Geometry:
                // The vertices carry their own colours, so modulation left on the texture would
                // tint them twice. Without a texture, SDL takes the blend mode from the renderer
                // instead.
                if (c.texture) {
                    SDL_SetTextureBlendMode(c.texture, c.blend);
                    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(c.texture, 255);
                } else
                    SDL_SetRenderDrawBlendMode(r, c.blend);
                SDL_RenderGeometry(r, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                                   c.indices.data(), static_cast<int>(c.indices.size()));
                break;
            case DrawCommand::Kind::Copy:
                SDL_SetTextureBlendMode(c.texture, c.blend);
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                if (c.flip == SDL_FLIP_NONE)
                    SDL_RenderCopy(r, c.texture, &c.src, &c.rect);
                else
                    SDL_RenderCopyEx(r, c.texture, &c.src, &c.rect, 0, nullptr, static_cast<SDL_RendererFlip>(c.flip));
                // Modulation belongs to the texture, not to the call, so it goes back to white
                // before the next user of this texture.
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                break;
        }
    }
}

}  // namespace ww
