// Plane geometry the colliders and the water need: cleaning outlines for Box2D, splitting concave
// outlines into convex pieces, and clipping a shape to a box to find what lies under water.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace ww::polygon {

// Twice the signed area (positive for counter-clockwise).
float SignedArea2(const std::vector<Vec2>& pts);
// Drops points closer than weld to the one before (the last is also compared with the first when closed).
void Weld(std::vector<Vec2>& pts, float weld, bool closed);
// Convex hull, counter-clockwise, without collinear points.
std::vector<Vec2> ConvexHull(std::vector<Vec2> pts);
bool IsConvex(const std::vector<Vec2>& ccw);
// Splits a simple polygon (either winding) into convex pieces of at most maxVertices corners. Returns
// false when the outline crosses itself or is degenerate; pieces then holds what could be cut.
bool Decompose(std::vector<Vec2> pts, int maxVertices, std::vector<std::vector<Vec2>>& pieces);
// Area and centroid of the part of a convex counter-clockwise polygon inside the box.
float ClippedArea(const std::vector<Vec2>& ccw, const Rect& box, Vec2& centroid);

}  // namespace ww::polygon
