// A sprite as the UI draws it: a texture region with nine-slice borders.
#pragma once

#include <string>

#include "engine/Math.h"

struct SDL_Texture;

namespace ww {

class Texture;

struct UISprite {
    std::string path;
    SDL_Texture* texture = nullptr;  // owned by the engine's asset cache; null when headless
    const Texture* engineTexture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    Rect region;  // texture pixels, y down from the top left
    // Nine-slice borders in texture pixels: left, bottom, right, top.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    float pixelsPerUnit = 100;
    bool fallback = false;  // the file did not load; this is the checkerboard that stands in

    bool HasBorder() const { return borderLeft + borderBottom + borderRight + borderTop > 0; }
    // Texture fractions of the region (v down).
    Rect UvRect() const {
        float w = textureWidth > 0 ? static_cast<float>(textureWidth) : 1,
              h = textureHeight > 0 ? static_cast<float>(textureHeight) : 1;
        return {region.x / w, region.y / h, region.width / w, region.height / h};
    }
};

}  // namespace ww
