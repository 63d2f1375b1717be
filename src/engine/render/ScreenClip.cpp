#include "engine/ScreenClip.h"

#include <algorithm>
#include <cmath>

namespace ww {

namespace {

bool Finite(const SDL_Vertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y);
}

bool Inside(const SDL_Vertex& v, const SDL_FRect& a) {
    return v.position.x >= a.x && v.position.x <= a.x + a.w && v.position.y >= a.y && v.position.y <= a.y + a.h;
}

Uint8 Mix(Uint8 a, Uint8 b, float t) {
    return static_cast<Uint8>(std::lround(a + (static_cast<float>(b) - a) * t));
}

SDL_Vertex Lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    SDL_Vertex v;
    v.position = {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t};
    v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                   a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
    v.color = {Mix(a.color.r, b.color.r, t), Mix(a.color.g, b.color.g, t), Mix(a.color.b, b.color.b, t),
               Mix(a.color.a, b.color.a, t)};
    return v;
}

// One side of the area: keeps what lies at or inside `edge` along axis (0 x, 1 y), from below (sign 1) or above.
void ClipSide(const std::vector<SDL_Vertex>& in, std::vector<SDL_Vertex>& out, int axis, float edge, float sign) {
    out.clear();
    auto value = [&](const SDL_Vertex& v) { return sign * ((axis == 0 ? v.position.x : v.position.y) - edge); };
    for (size_t i = 0; i < in.size(); ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % in.size()];
        float da = value(a), db = value(b);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            SDL_Vertex cut = Lerp(a, b, da / (da - db));
            // Exactly on the edge, whatever the rounding of the mix.
            (axis == 0 ? cut.position.x : cut.position.y) = edge;
            out.push_back(cut);
        }
    }
}

void ClipPolygon(std::vector<SDL_Vertex>& poly, const SDL_FRect& a) {
    static thread_local std::vector<SDL_Vertex> scratch;
    ClipSide(poly, scratch, 0, a.x, 1);
    ClipSide(scratch, poly, 0, a.x + a.w, -1);
    ClipSide(poly, scratch, 1, a.y, 1);
    ClipSide(scratch, poly, 1, a.y + a.h, -1);
}

// (a, b, c) and (a, c, d) of an upright quad whose texture runs along its sides.
bool UprightQuad(const SDL_Vertex q[4]) {
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& p = q[i];
        const SDL_Vertex& n = q[(i + 1) % 4];
        bool level = p.position.y == n.position.y, upright = p.position.x == n.position.x;
        if (level == upright) return false;  // a slanted side, or two corners in one place
        if (level ? p.tex_coord.y != n.tex_coord.y : p.tex_coord.x != n.tex_coord.x) return false;
    }
    return true;
}

// An upright quad cut to the area is still one, starting at its top-left corner on screen as DrawContext
// hands them over (the renderer's rectangle copy).
void AppendCutQuad(const SDL_Vertex q[4], const SDL_FRect& a, std::vector<SDL_Vertex>& vertices,
                   std::vector<int>& indices) {
    float x0 = q[0].position.x, x1 = x0, y0 = q[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, q[i].position.x);
        x1 = std::max(x1, q[i].position.x);
        y0 = std::min(y0, q[i].position.y);
        y1 = std::max(y1, q[i].position.y);
    }
    float cx0 = std::max(x0, a.x), cx1 = std::min(x1, a.x + a.w);
    float cy0 = std::max(y0, a.y), cy1 = std::min(y1, a.y + a.h);
    if (!(cx0 < cx1 && cy0 < cy1)) return;
    // Texture and colour at a corner of the quad: the corner of the same side in x and y.
    auto corner = [&](bool right, bool bottom) {
        for (int i = 0; i < 4; ++i)
            if ((q[i].position.x == x1) == right && (q[i].position.y == y1) == bottom) return q[i];
        return q[0];
    };
    // Copies: the vertices below may move the array the quad came from.
    const SDL_Vertex tl = corner(false, false), tr = corner(true, false), br = corner(true, true),
                     bl = corner(false, true);
    auto at = [&](float x, float y) {
        float s = (x - x0) / (x1 - x0), t = (y - y0) / (y1 - y0);
        SDL_Vertex top = Lerp(tl, tr, s), bottom = Lerp(bl, br, s);
        SDL_Vertex v = Lerp(top, bottom, t);
        v.position = {x, y};
        return v;
    };
    int base = static_cast<int>(vertices.size());
    // Top-left, bottom-left, bottom-right, top-right: the winding DrawContext gives an unturned quad.
    vertices.push_back(at(cx0, cy0));
    vertices.push_back(at(cx0, cy1));
    vertices.push_back(at(cx1, cy1));
    vertices.push_back(at(cx1, cy0));
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

}  // namespace

SDL_FRect DrawArea(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return {0, 0, 0, 0};
    SDL_Rect area{0, 0, w, h};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer, &clip);
        SDL_Rect both;
        if (!SDL_IntersectRect(&area, &clip, &both)) both = {0, 0, 0, 0};
        area = both;
    }
    return {static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
            static_cast<float>(area.h)};
}

bool InsideArea(const SDL_Vertex* vertices, size_t count, const SDL_FRect& area) {
    for (size_t i = 0; i < count; ++i)
        if (!Inside(vertices[i], area)) return false;  // false for a coordinate that is not a number too
    return true;
}

void ClipToArea(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, const SDL_FRect& area) {
    static thread_local std::vector<int> kept;
    static thread_local std::vector<SDL_Vertex> poly;
    kept.clear();
    const int count = static_cast<int>(vertices.size());
    auto valid = [&](int i) { return i >= 0 && i < count; };
    const size_t triangles = indices.size() / 3;
    for (size_t t = 0; t < triangles; ++t) {
        const int* tri = &indices[t * 3];
        if (!valid(tri[0]) || !valid(tri[1]) || !valid(tri[2])) continue;
        const SDL_Vertex* v[3] = {&vertices[tri[0]], &vertices[tri[1]], &vertices[tri[2]]};
        if (!Finite(*v[0]) || !Finite(*v[1]) || !Finite(*v[2])) continue;
        if (Inside(*v[0], area) && Inside(*v[1], area) && Inside(*v[2], area)) {
            kept.insert(kept.end(), tri, tri + 3);
            continue;
        }
        // The second half of a quad (a, c, d) after (a, b, c)?
        if (t + 1 < triangles) {
            const int* next = &indices[(t + 1) * 3];
            if (next[0] == tri[0] && next[1] == tri[2] && valid(next[2]) && Finite(vertices[next[2]])) {
                const SDL_Vertex q[4] = {*v[0], *v[1], *v[2], vertices[next[2]]};
                if (UprightQuad(q)) {
                    AppendCutQuad(q, area, vertices, kept);
                    ++t;
                    continue;
                }
            }
        }
        poly.assign({*v[0], *v[1], *v[2]});
        ClipPolygon(poly, area);
        if (poly.size() < 3) continue;
        int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), poly.begin(), poly.end());
        for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
            kept.push_back(base);
            kept.push_back(base + i);
            kept.push_back(base + i + 1);
        }
    }
    indices.swap(kept);
}

}  // namespace ww
