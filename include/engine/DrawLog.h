// A record of what a frame asked SDL to draw, kept while a log is active (benches only: nothing is recorded
// otherwise). Replaying it draws the same picture with SDL alone, the floor a frame's cost is compared to.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace ww {

struct DrawCommand {
    enum class Kind { Clip, Fill, Geometry, Copy } kind = Kind::Geometry;
    SDL_Texture* texture = nullptr;  // Geometry and Copy; null for plain colour
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Color color{255, 255, 255, 255};  // Fill colour, or Copy's colour and alpha modulation
    bool hasRect = false;                 // Clip: false clears the clip
    SDL_Rect rect{};                      // Clip, Fill, Copy's destination
    SDL_Rect src{};                       // Copy
    int flip = SDL_FLIP_NONE;             // Copy
    std::vector<SDL_Vertex> vertices;     // Geometry
    std::vector<int> indices;
};

class DrawLog {
public:
    // The log that draws are recorded into; null (the default) records nothing.
    static DrawLog* Active();
    static void SetActive(DrawLog* log);

    std::vector<DrawCommand> commands;
    void Clip(const SDL_Rect* rect);
    void Fill(const SDL_Rect& rect, SDL_Color color, SDL_BlendMode blend);
    void Geometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices, size_t vertexCount,
                  const int* indices, size_t indexCount);
    void Copy(SDL_Texture* texture, SDL_BlendMode blend, SDL_Color modulation, const SDL_Rect& src,
              const SDL_Rect& dst, int flip);
    // Issues the same calls again on renderer (which must own the recorded textures).
    void Replay(SDL_Renderer* renderer) const;
};

}  // namespace ww
