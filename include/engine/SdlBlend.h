// The SDL blend mode a material's blend mode draws with, for the code that talks to SDL's renderer
// directly (the world's batches and the UI's draw list), so both blend alike.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include "engine/Material.h"
#include "engine/Texture.h"

namespace ww {

inline SDL_BlendMode ToSdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
        case BlendMode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

// An opaque picture drawn unfaded covers what is below with its own pixels (tinted or not): a copy, not a
// blend, gives the same pixels. On the software renderer a copy is many times faster, most of all for a
// scaled picture (a 1440 x 1200 room scaled to a 1080 x 2400 screen: 7.9 ms blended, 0.65 ms copied).
inline SDL_BlendMode BlendForBatch(SDL_BlendMode mode, SDL_Texture* texture, const SDL_Vertex* vertices,
                                   size_t count) {
    if (mode == SDL_BLENDMODE_BLEND && Texture::IsOpaque(texture) &&
        std::all_of(vertices, vertices + count, [](const SDL_Vertex& v) { return v.color.a == 255; }))
        return SDL_BLENDMODE_NONE;
    return mode;
}

}  // namespace ww
