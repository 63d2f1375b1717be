// Lines and shapes in world units for debug overlays (physics shapes, paths). Queued during the frame and
// drawn after the world through the main camera, then forgotten; queue them again each frame to keep them.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Math.h"

namespace ww {

class DebugDraw {
public:
    // Width of outlines in screen pixels.
    float lineWidth = 2;

    void Line(Vec2 a, Vec2 b, Color color);
    void Circle(Vec2 center, float radius, Color color, int segments = 24);
    void SolidCircle(Vec2 center, float radius, Color fill, int segments = 24);
    // Closed outline through the points.
    void Polygon(const Vec2* points, size_t count, Color color);
    void Polygon(const std::vector<Vec2>& points, Color color) {
        Polygon(points.data(), points.size(), color);
    }
    // Convex fill (a fan from the first point).
    void SolidPolygon(const Vec2* points, size_t count, Color fill);
    void SolidPolygon(const std::vector<Vec2>& points, Color fill) {
        SolidPolygon(points.data(), points.size(), fill);
    }
    // A square dot of the given size in screen pixels.
    void Point(Vec2 p, float pixels, Color color);

    struct LineCmd {
        Vec2 a, b;
        Color color;
    };
    struct TriangleCmd {
        Vec2 a, b, c;
        Color color;
    };
    struct PointCmd {
        Vec2 p;
        float pixels;
        Color color;
    };
    const std::vector<LineCmd>& Lines() const { return m_lines; }
    const std::vector<TriangleCmd>& Triangles() const { return m_triangles; }
    const std::vector<PointCmd>& Points() const { return m_points; }
    bool Empty() const { return m_lines.empty() && m_triangles.empty() && m_points.empty(); }
    void Clear();

private:
    // Guards against a caller that queues every frame while nothing draws (no renderer).
    bool Full();

    std::vector<LineCmd> m_lines;
    std::vector<TriangleCmd> m_triangles;
    std::vector<PointCmd> m_points;
};

}  // namespace ww
