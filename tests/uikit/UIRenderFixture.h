// A software renderer on a surface, so tests can draw the UI and read back its pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace ww::test {

class SoftwareTarget {
public:
    SoftwareTarget(int w, int h) : width(w), height(h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ~SoftwareTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void Clear(uint8_t r, uint8_t g, uint8_t b) {
        SDL_SetRenderDrawColor(renderer, r, g, b, 255);
        SDL_RenderClear(renderer);
    }
    // RGBA of one pixel.
    uint32_t At(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    // Pixels inside a rectangle that differ from the given colour by more than a little.
    int CountDiffering(SDL_Rect r, uint32_t rgb) const {
        int n = 0;
        for (int y = std::max(0, r.y); y < std::min(height, r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(width, r.x + r.w); ++x) {
                uint32_t p = At(x, y);
                int d = std::abs(int(p & 255) - int(rgb & 255)) +
                        std::abs(int(p >> 8 & 255) - int(rgb >> 8 & 255)) +
                        std::abs(int(p >> 16 & 255) - int(rgb >> 16 & 255));
                if (d > 60) ++n;
            }
        return n;
    }
    // Writes the frame when WW_UI_SNAPSHOTS names a folder (for looking at what a test drew).
    void MaybeSave(const std::string& name) const {
        if (const char* dir = std::getenv("WW_UI_SNAPSHOTS"))
            IMG_SavePNG(surface, (std::string(dir) + "/" + name + ".png").c_str());
    }

    int width, height;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

}  // namespace ww::test
