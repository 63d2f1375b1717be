// A polyline with a width and colour that run from start to end, drawn as a strip of quads. Positions are
// world units (useWorldSpace) or local to the object's transform.
#pragma once

#include <vector>

#include "engine/Renderer.h"

namespace ww {

// Stretch: the texture spans the line once. Tile: it repeats every 1 / (main texture scale x) world units.
enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Renderer {
    WW_COMPONENT(LineRenderer)
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;                         // joins the last point back to the first
    float startWidth = 0.1f, endWidth = 0.1f;  // world units
    Color startColor = Color::White(), endColor = Color::White();
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(count > 0 ? static_cast<size_t>(count) : 0); }
    // Out-of-range indices are ignored (and read as zero).
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }

    bool WorldBounds(Rect& out) const override;
    void Draw(DrawContext& ctx) override;
    void Reflect(Reflector& r) override;
};

}  // namespace ww
