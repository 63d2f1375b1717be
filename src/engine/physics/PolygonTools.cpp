/*
 * Polygon geometry for building and measuring collision shapes. Decompose checks that an outline
 * does not cross itself, winds it counter-clockwise, cuts it into triangles and merges those back
 * into convex pieces within a vertex limit. The helpers share one convention: a positive cross
 * product is a left turn, so convex tests expect counter-clockwise input. ClippedArea measures how
 * much of a polygon lies inside a box and where its centre is.
 */
#include "PolygonTools.h"

#include <algorithm>
#include <cmath>

namespace ww::polygon {

namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return Vec2::Cross(a - o, b - o);
}

// Points on an edge count as inside, so a vertex touching a candidate ear blocks the cut.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Joins two convex pieces sharing the edge (u, v) when the result stays convex and small enough.
bool TryMerge(const std::vector<Vec2>& a, const std::vector<Vec2>& b, int maxVertices,
              std::vector<Vec2>& out) {
    size_t na = a.size(), nb = b.size();
    // The shared edge's two vertices occur in both pieces: two triangles join into 3 + 3 - 2 = 4
    // vertices.
    if (static_cast<int>(na + nb - 2) > maxVertices) return false;
    for (size_t i = 0; i < na; ++i) {
        Vec2 u = a[i], v = a[(i + 1) % na];
        for (size_t j = 0; j < nb; ++j) {
            // Both pieces wind the same way, so a shared edge runs in opposite directions in them.
            if (!(b[j] == v && b[(j + 1) % nb] == u)) continue;
            out.clear();
            // a from v round to u, then b's vertices strictly between u and v.
            for (size_t k = 0; k < na; ++k)
                out.push_back(a[(i + 1 + k) % na]);
            for (size_t k = 2; k < nb; ++k)
                out.push_back(b[(j + k) % nb]);
            return IsConvex(out);
        }
    }
    return false;
}

// Strict signs mean that segments which merely touch or lie along each other do not count as
// crossing.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// No two edges that are not neighbours cross.
bool IsSimple(const std::vector<Vec2>& pts) {
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            // The first and last edges are neighbours through the closing vertex.
            if (i == 0 && j == n - 1) continue;
            if (SegmentsCross(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) return false;
        }
    }
    return true;
}

}  // namespace

// Twice the area, positive when counter-clockwise: a unit square gives 2 or -2 by its winding.
float SignedArea2(const std::vector<Vec2>& pts) {
    float a = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i)
        a += Vec2::Cross(pts[i], pts[(i + 1) % n]);
    return a;
}

// Drops points that are not finite or lie closer than weld to the last one kept. A closed outline
// also loses end points that close to its first, as they would form a tiny closing edge.
void Weld(std::vector<Vec2>& pts, float weld, bool closed) {
    std::vector<Vec2> out;
    float w2 = weld * weld;
    for (Vec2 p : pts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!out.empty() && (p - out.back()).LengthSquared() < w2) continue;
        out.push_back(p);
    }
    if (closed) {
        while (out.size() > 1 && (out.back() - out.front()).LengthSquared() < w2)
            out.pop_back();
    }
    pts.swap(out);
}

// Monotone chain: sorts by x, then y, and builds the lower side left to right and the upper side
// back again. The result is counter-clockwise, without points along straight edges. Points all on
// one line give just the two ends, which Decompose then refuses.
std::vector<Vec2> ConvexHull(std::vector<Vec2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // t keeps the pops of the upper side from eating into the finished lower side.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The upper side ends on the starting point, which is already first in the hull.
    hull.resize(k - 1);
    return hull;
}

// Flat corners fail as well. Only turns are tested, so a five-pointed star drawn in one stroke
// would pass; Decompose rules that out with IsSimple first.
bool IsConvex(const std::vector<Vec2>& ccw) {
    size_t n = ccw.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        if (Cross(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) <= 0) return false;
    return true;
}

bool Decompose(std::vector<Vec2> pts, int maxVertices, std::vector<std::vector<Vec2>>& pieces) {
    pieces.clear();
    if (pts.size() < 3 || !IsSimple(pts)) return false;
    if (SignedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
    if (IsConvex(pts) && static_cast<int>(pts.size()) <= maxVertices) {
        pieces.push_back(pts);
        return true;
    }
    // Ear clipping into triangles...
    std::vector<std::vector<Vec2>> tris;
    std::vector<Vec2> ring = pts;
    bool clean = true;
    while (ring.size() > 3) {
        size_t n = ring.size();
        bool cut = false;
        for (size_t i = 0; i < n && !cut; ++i) {
            Vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                Vec2 p = ring[j];
                // Compared by value, so another vertex at the same place as a corner does not
                // block the ear.
                if (p == a || p == b || p == c) continue;
                if (InTriangle(p, a, b, c)) empty = false;
            }
            if (!empty) continue;
            tris.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<long>(i));
            cut = true;
        }
        if (!cut) {
            // Only a self-crossing outline has no ear; drop a flat corner or give up.
            clean = false;
            break;
        }
    }
    if (clean && ring.size() == 3) {
        if (Cross(ring[0], ring[1], ring[2]) > 0)
            tris.push_back(ring);
        else
            clean = false;
    }
    // ...then merged back into larger convex pieces, which means fewer shapes to collide.
    bool merged = true;
    // Each merge changes the list, so the search starts over; it ends when no pair fits together
    // any more.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < tris.size() && !merged; ++i) {
            for (size_t j = i + 1; j < tris.size() && !merged; ++j) {
                std::vector<Vec2> joined;
                if (TryMerge(tris[i], tris[j], maxVertices, joined) ||
                    TryMerge(tris[j], tris[i], maxVertices, joined)) {
                    tris[i] = std::move(joined);
                    tris.erase(tris.begin() + static_cast<long>(j));
                    merged = true;
                }
            }
        }
    }
    pieces = std::move(tris);
    return clean && !pieces.empty();
}

// Returns the area of the part inside the box. The centroid is written only when that area is
// above zero, so callers must check the result before using it.
float ClippedArea(const std::vector<Vec2>& ccw, const Rect& box, Vec2& centroid) {
    // Sutherland-Hodgman against the four sides of the box.
    std::vector<Vec2> poly = ccw, next;
    auto clip = [&](auto inside, auto cross) {
        next.clear();
        for (size_t i = 0, n = poly.size(); i < n; ++i) {
            Vec2 a = poly[i], b = poly[(i + 1) % n];
            bool ia = inside(a), ib = inside(b);
            if (ia) next.push_back(a);
            // An edge that changes sides adds its crossing point. Its ends then differ along the
            // clipped axis, so the division in atX and atY is never by zero.
            if (ia != ib) next.push_back(cross(a, b));
        }
        poly.swap(next);
    };
    auto atX = [](float x) {
        return [x](Vec2 a, Vec2 b) { return Vec2::Lerp(a, b, (x - a.x) / (b.x - a.x)); };
    };
    auto atY = [](float y) {
        return [y](Vec2 a, Vec2 b) { return Vec2::Lerp(a, b, (y - a.y) / (b.y - a.y)); };
    };
    float x0 = box.x, x1 = box.XMax(), y0 = box.y, y1 = box.YMax();
    clip([x0](Vec2 p) { return p.x >= x0; }, atX(x0));
    clip([x1](Vec2 p) { return p.x <= x1; }, atX(x1));
    clip([y0](Vec2 p) { return p.y >= y0; }, atY(y0));
    clip([y1](Vec2 p) { return p.y <= y1; }, atY(y1));
    if (poly.size() < 3) return 0;
    float area2 = 0;
    Vec2 c;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % n];
        float w = Vec2::Cross(a, b);
        area2 += w;
        c += (a + b) * w;
    }
    if (area2 <= 1e-12f) return 0;
    // Corners (0,0), (3,0), (0,3) give area2 9 and a sum of (27,27), so the centroid is (1,1) and
    // the area 4.5.
    centroid = c / (3.0f * area2);
    return area2 * 0.5f;
}

}  // namespace ww::polygon
