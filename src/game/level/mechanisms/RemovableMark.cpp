/*
 * Draws the moving dashed outline and the pulsing badge on a removable piece. Everything is
 * derived afresh from the node: Showing checks the physics target, TapColliders picks the shapes,
 * and Outlines turns them into world-space loops already pushed outward. Draw, WorldBounds and
 * BadgeCentre all start from those loops, so they agree even while the piece moves or its
 * colliders change. The badge texture is the one thing kept between frames.
 */
#include "level/mechanisms/RemovableMark.h"

#include <algorithm>
#include <cmath>

#include "engine/AssetCache.h"
#include "engine/Camera.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/Texture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "level/mechanisms/PhysicsTarget.h"

namespace ww {

namespace {

constexpr Color kLight{1, 1, 1, 1};
constexpr Color kDark{0.12f, 0.16f, 0.27f, 1};

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// A vector of almost no length gives zero instead of a division by zero, so repeated points in a
// loop do no harm.
Vec2 Normalized(Vec2 v) {
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 1e-6f ? Vec2{v.x / len, v.y / len} : Vec2{};
}

// Moves every corner of a closed loop out by d along the bisector of its two edges' outer normals (the
// mitre is capped, so a sharp corner does not shoot out far).
std::vector<Vec2> Outset(const std::vector<Vec2>& loop, float d) {
    size_t n = loop.size();
    if (n < 3) return loop;
    // Twice the signed area by the shoelace formula; its sign tells the winding. A mirrored node
    // reverses the winding, and side corrects the normals for that.
    float area2 = 0;
    for (size_t i = 0; i < n; ++i) area2 += Cross(loop[i], loop[(i + 1) % n]);
    const float side = area2 >= 0 ? 1.0f : -1.0f;  // outer normal of a counter-clockwise edge is (dy, -dx)
    std::vector<Vec2> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = loop[(i + n - 1) % n], here = loop[i], next = loop[(i + 1) % n];
        Vec2 e0 = Normalized(here - prev), e1 = Normalized(next - here);
        Vec2 n0{e0.y * side, -e0.x * side}, n1{e1.y * side, -e1.x * side};
        Vec2 bis = Normalized(n0 + n1);
        // Moving d away from both edges takes d / cosHalf along the bisector. For a
        // counter-clockwise square's corner at (0, 0) and d = 0.1, the normals are (-1, 0) and (0,
        // -1), cosHalf is 0.707 and len 0.141, so the corner lands at (-0.1, -0.1). The floor of
        // 0.5 limits the move to 2d, which takes effect at corners sharper than 60 degrees.
        float cosHalf = bis.x * n1.x + bis.y * n1.y;
        float len = d / std::max(cosHalf, 0.5f);
        out.push_back(here + bis * len);
    }
    return out;
}

// Light and dark dashes along a closed loop, starting `phase` units along it; each dash is a quad with square
// ends reaching half a line width past its ends, so dashes meet without a notch at the corners.
void DrawDashes(DrawContext& ctx, const std::vector<Vec2>& loop, float width, float phase) {
    const float period = RemovableMark::kLightDash + RemovableMark::kDarkDash;
    const float half = 0.5f * width;
    // The position within one light-plus-dark period, 0.36 units long. fmod keeps the sign of its
    // input, hence the correction. A growing phase makes the dashes run against the loop's point
    // order.
    float along = std::fmod(phase, period);
    if (along < 0) along += period;
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (size_t i = 0; i < loop.size(); ++i) {
        Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
        Vec2 dir = b - a;
        float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        // Also keeps the division below away from zero.
        if (len < 1e-5f) continue;
        dir = dir * (1.0f / len);
        Vec2 nrm{-dir.y * half, dir.x * half};
        float t = 0;
        while (t < len) {
            bool light = along < RemovableMark::kLightDash;
            float left = light ? RemovableMark::kLightDash - along : period - along;
            // A dash stops at its own end or at the edge's end, and along carries the rest round
            // the corner. From along = 0, an edge of 0.5 holds 0.22 light, 0.14 dark and 0.14
            // light; the next edge opens with the remaining 0.08 of light.
            float step = std::min(left, len - t);
            Vec2 p0 = a + dir * (t - half), p1 = a + dir * (t + step + half);
            const Vec2 pos[4] = {p0 - nrm, p1 - nrm, p1 + nrm, p0 + nrm};
            ctx.Quad(pos, uv, light ? kLight : kDark);
            t += step;
            along = std::fmod(along + step, period);
        }
    }
}

Rect LoopBounds(const std::vector<std::vector<Vec2>>& loops) {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto& loop : loops)
        for (Vec2 p : loop) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    // With no points the limits stay infinite and inverted, and the result is an empty rectangle.
    return x0 <= x1 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

}  // namespace

RemovableMark::RemovableMark() {
    sortingLayer = kLayerDefault;
    drawOrder = kDrawOrder;
}

void RemovableMark::Reflect(Reflector& r) { ReflectRenderer(r); }

// An existing mark is returned before the target is looked at, so a non-null result does not prove
// the piece is removable now; Showing answers that.
RemovableMark* RemovableMark::EnsureOn(Node& node) {
    if (RemovableMark* mark = node.Get<RemovableMark>()) return mark;
    PhysicsTarget* target = node.Get<PhysicsTarget>();
    if (!target || !target->touchDestroy) return nullptr;
    return node.Add<RemovableMark>();
}

// Asked anew on every draw, so clearing touchDestroy or disabling the target hides the mark
// without removing the component.
bool RemovableMark::Showing() const {
    const Node* node = GetNode();
    if (!node || node->IsDestroying()) return false;
    const PhysicsTarget* target = node->Get<PhysicsTarget>();
    return target && target->touchDestroy && target->Enabled();
}

void RemovableMark::TapColliders(std::vector<Collider*>& out) const {
    out.clear();
    const Node* node = GetNode();
    if (!node) return;
    std::vector<Collider*> all;
    node->GetAll(all);
    for (Collider* c : all)
        if (c->Enabled() && !c->IsTrigger()) out.push_back(c);
    // Triggers are a second choice: a piece with one solid collider and one trigger is outlined
    // around the solid one alone.
    if (!out.empty()) return;
    for (Collider* c : all)
        if (c->Enabled()) out.push_back(c);
}

void RemovableMark::Outlines(std::vector<std::vector<Vec2>>& loops) const {
    loops.clear();
    std::vector<Collider*> colliders;
    TapColliders(colliders);
    if (colliders.empty()) return;
    const Affine2 toWorld = LocalToWorld();
    const Vec3 scale = GetTransform().WorldScale();
    // Distance from the shape to the line's centre: 0.05 + 0.045 = 0.095, so the line covers 0.05
    // to 0.14 outside the shape.
    const float d = kGap + 0.5f * kLineWidth;
    for (Collider* c : colliders) {
        std::vector<Vec2> local;
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            Vec2 h = box->Size() * 0.5f, o = box->Offset();
            local = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}};
        } else if (auto* poly = dynamic_cast<PolygonCollider*>(c)) {
            for (Vec2 p : poly->Points()) local.push_back(p + poly->Offset());
        } else if (auto* circle = dynamic_cast<CircleCollider*>(c)) {
            Vec2 centre = toWorld.Apply(circle->Offset());
            // The larger axis scale is used, so an unevenly scaled node still gets a round
            // outline. The gap goes straight into the radius, so no Outset is needed.
            float r = circle->Radius() * std::max(std::fabs(scale.x), std::fabs(scale.y)) + d;
            // Bigger circles get more segments, within 16 to 64: a radius of 0.5 at scale 1 gives
            // r = 0.595 and 23 segments.
            int segments = std::clamp(static_cast<int>(r * 40), 16, 64);
            std::vector<Vec2> loop;
            for (int i = 0; i < segments; ++i) {
                float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
                loop.push_back(centre + Vec2{std::cos(a) * r, std::sin(a) * r});
            }
            loops.push_back(std::move(loop));
            continue;
        } else {
            // Any other shape: the box around it as simulated.
            Rect b = c->Bounds();
            if (b.width <= 0 && b.height <= 0) continue;
            // These bounds are already in world units, so they skip the transform that box and
            // polygon points go through.
            loops.push_back(Outset({{b.x, b.y}, {b.XMax(), b.y}, {b.XMax(), b.YMax()}, {b.x, b.YMax()}}, d));
            continue;
        }
        std::vector<Vec2> world;
        // Points are transformed before the outset, which keeps the gap the same width in the
        // world whatever the node's scale.
        for (Vec2 p : local) world.push_back(toWorld.Apply(p));
        if (world.size() >= 3) loops.push_back(Outset(world, d));
    }
}

bool RemovableMark::BadgeCentre(Vec2& out) const {
    std::vector<std::vector<Vec2>> loops;
    Outlines(loops);
    if (loops.empty()) return false;
    // The point of the outline farthest up and right, then out a little along that diagonal.
    Vec2 best = loops[0][0];
    for (auto& loop : loops)
        for (Vec2 p : loop)
            if (p.x + p.y > best.x + best.y) best = p;
    // The shift is 0.125 along the diagonal, about 0.088 on each axis: an outline point at (1,
    // 0.5) puts the centre near (1.088, 0.588).
    out = best + Vec2{0.7071f, 0.7071f} * (0.25f * kBadgeSize);
    return true;
}

bool RemovableMark::WorldBounds(Rect& out) const {
    if (!Showing()) return false;
    std::vector<std::vector<Vec2>> loops;
    Outlines(loops);
    if (loops.empty()) return false;
    Rect b = LoopBounds(loops);
    // A margin of 0.59 on every side has room for the line and for the badge at its largest beat,
    // before Draw moves the badge to fit the view.
    float grow = kLineWidth + kBadgeSize;
    out = {b.x - grow, b.y - grow, b.width + 2 * grow, b.height + 2 * grow};
    return true;
}

void RemovableMark::PrefetchArt() { GetEngine().GetAssets().Prefetch(kBadgeArt); }

void RemovableMark::Draw(DrawContext& ctx) {
    if (!Showing()) return;
    std::vector<std::vector<Vec2>> loops;
    Outlines(loops);
    if (loops.empty()) return;
    // The loops are in world units, so the node's own transform must not be applied a second time.
    ctx.SetTransform(Affine2{});
    ctx.SetTexture(nullptr, BlendMode::Alpha);
    const float phase = static_cast<float>(GetEngine().GetTime().GameTime()) * kRunSpeed;
    for (auto& loop : loops) DrawDashes(ctx, loop, kLineWidth, phase);

    // Fetched on first need and asked for again on later draws while it is null; until then the
    // outline appears without a badge.
    if (!m_badge) m_badge = GetEngine().GetAssets().GetTexture(kBadgeArt);
    Vec2 centre;
    if (!m_badge || !BadgeCentre(centre)) return;
    // Kept whole inside the view and the design's width (a wide screen frames the play beyond it): a piece
    // at the edge keeps its badge in sight.
    Vec3 lo = ctx.GetCamera().ViewToWorld({0, 0, 0}), hi = ctx.GetCamera().ViewToWorld({1, 1, 0});
    // A little over half the badge, 0.275, which leaves room for the beat's largest half size of
    // 0.265. In a view from -8 to 8 the design width narrows the range to -5.4 to 5.4, and the
    // centre stays within -5.125 to 5.125.
    const float r = 0.55f * kBadgeSize;
    const float left = std::max(std::min(lo.x, hi.x), -kDesignHalfWidth), right = std::min(std::max(lo.x, hi.x), kDesignHalfWidth);
    // std::clamp needs its lower limit not above the upper one, so a span too narrow for the badge
    // leaves the centre where it was.
    if (right - left > 2 * r) centre.x = std::clamp(centre.x, left + r, right - r);
    if (std::fabs(hi.y - lo.y) > 2 * r) centre.y = std::clamp(centre.y, std::min(lo.y, hi.y) + r, std::max(lo.y, hi.y) - r);
    // A gentle beat, so the badge reads as something to do rather than a painted spot.
    float beat = 1.0f + 0.06f * std::sin(static_cast<float>(GetEngine().GetTime().GameTime()) * 5.0f);
    // The beat swings between 0.94 and 1.06 about every 1.26 seconds of game time, so the badge
    // measures 0.47 to 0.53 units across.
    float h = 0.5f * kBadgeSize * beat;
    const Vec2 pos[4] = {centre + Vec2{-h, -h}, centre + Vec2{h, -h}, centre + Vec2{h, h}, centre + Vec2{-h, h}};
    // The corners with the lower y take v = 1, so the image's v = 0 edge lies at the higher y.
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    ctx.SetTexture(m_badge.get(), BlendMode::Alpha);
    ctx.Quad(pos, uv, Color::White());
}

}  // namespace ww
