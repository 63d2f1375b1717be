// Cuts triangles to the part of the screen they can show before they reach SDL's software renderer,
// which cannot take every triangle: a vertex some hundred thousand pixels away overflows its rasteriser
// (a crash), a stretched picture crossing the screen's edge is first scaled into a scratch surface as large
// as the whole picture (an allocation as large as a sprite of absurd size), and a coordinate that is not a
// number reads texels from anywhere. Geometry inside the area passes untouched, which is the usual case and
// costs a comparison per vertex.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace ww {

// Whether every vertex lies inside `area` (pixels): then the geometry can be drawn as it is.
bool InsideArea(const SDL_Vertex* vertices, size_t count, const SDL_FRect& area);

// Cuts the indexed triangles of `vertices` to `area`. Quads drawn as two triangles (a, b, c) and (a, c, d)
// with upright sides and a texture along them stay such quads, so the renderer still copies them as
// rectangles; other triangles become fans of the part inside. Triangles with a coordinate that is not a
// finite number are dropped. Texture coordinates and colours are interpolated.
void ClipToArea(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, const SDL_FRect& area);

// A texture coordinate SDL takes: inside 0..1, and 0 for one that is not a number. SDL refuses a whole call
// for a single coordinate a rounding error outside, so every picture in the batch would be missing.
inline float UnitCoord(float t) {
    return t > 0 ? (t < 1 ? t : 1) : 0;
}

// The area a renderer draws into now: its output, within its clip rectangle if one is set.
SDL_FRect DrawArea(SDL_Renderer* renderer);

}  // namespace ww
