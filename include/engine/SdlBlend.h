// The SDL blend mode a material's blend mode draws with, for the code that talks to SDL's renderer
// directly (the world's batches and the UI's draw list), so both blend alike.
#pragma once

#include <SDL.h>

#include "engine/Material.h"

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

}  // namespace ww
