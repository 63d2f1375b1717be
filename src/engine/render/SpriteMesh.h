// Geometry of sprites in their local units: one quad for a simple sprite, nine for a sliced one, a grid for
// a tiled one. Kept apart from the renderers so the vertex layout can be checked without drawing.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/SpriteRenderer.h"

namespace ww {

class Sprite;

// Corners in the order bottom-left, bottom-right, top-right, top-left (before any flip).
struct MeshQuad {
    Vec2 pos[4];
    Vec2 uv[4];
};

// A piece of one axis: positions p0..p1 show the texture fraction t0..t1 of the sprite along that axis.
struct AxisSegment {
    float p0, p1, t0, t1;
};

// Most pieces one axis is cut into; beyond it the tiles are stretched to fit.
inline constexpr int kMaxTilesPerAxis = 256;

// Pieces along one axis of length `length` for a sprite `natural` long with borders lo and hi (all in world
// units). Positions start at 0.
void BuildAxis(SpriteDrawMode mode, float length, float natural, float lo, float hi,
               std::vector<AxisSegment>& out);

// Maps the repeat coordinate range e0..e1 (texture repeats every 1) onto positions p0..p1, cutting at each
// whole repeat so each piece samples inside one copy of the texture.
void SplitRepeats(float e0, float e1, float p0, float p1, std::vector<AxisSegment>& out);

// Quads of a sprite drawn at `size` (world units; ignored in Simple mode) with the pivot at the origin.
void BuildSpriteMesh(const Sprite& sprite, SpriteDrawMode mode, Vec2 size, bool flipX, bool flipY,
                     std::vector<MeshQuad>& out);

// Quads covering `area` with a texture repeated `scale` times across it, shifted by `offset` (in repeats),
// as a secondary effect texture is laid over a sprite.
void BuildRepeatedMesh(Rect area, Vec2 scale, Vec2 offset, std::vector<MeshQuad>& out);

}  // namespace ww
