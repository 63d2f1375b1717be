// Geometry of a polyline: one quad per segment (more in tile mode, cut where the texture repeats), with
// mitred joints so neighbouring quads share their corners.
#pragma once

#include <vector>

#include "engine/LineRenderer.h"
#include "engine/Math.h"

namespace ww {

struct LineStyle {
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();
    bool loop = false;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float tileScale = 1;   // repeats per world unit in tile mode
    float tileOffset = 0;  // in repeats
};

// Corners bottom-left, bottom-right, top-right, top-left: "bottom" is the right-hand side of the
// direction of travel, which gets texture v = 1.
struct LineQuad {
    Vec2 pos[4];
    Vec2 uv[4];
    Color color[4];
};

void BuildLineMesh(const std::vector<Vec2>& points, const LineStyle& style, std::vector<LineQuad>& out);

}  // namespace ww
