/*
 * Computes the streaks afresh from the game time on each draw, keeping no state per streak. The
 * effector gives direction, force and whether anything shows; the trigger box beside it gives the
 * area. Streaks places the centres in world units and Draw turns each into a textured quad.
 */
#include "level/mechanisms/FanAirflow.h"

#include <algorithm>
#include <cmath>

#include "engine/AssetCache.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/Texture.h"
#include "engine/physics/AreaEffector.h"
#include "engine/physics/BoxCollider.h"

namespace ww {

namespace {

// A fixed scatter in [0, 1) for streak i and a salt, so the streaks keep their lanes from frame to frame.
float Scatter(int i, int salt) {
    // Unsigned arithmetic wraps, which the mixing relies on. The low 24 bits divided by 2^24 fit a
    // float exactly, so the result never rounds up to 1.
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

constexpr Color kTint{1, 1, 1, 0.85f};

}  // namespace

FanAirflow::FanAirflow() {
    sortingLayer = kLayerEffect;
    drawOrder = 0;
}

void FanAirflow::Reflect(Reflector& r) { ReflectRenderer(r); }

void FanAirflow::PrefetchArt() { GetEngine().GetAssets().Prefetch(kStreakArt); }

// Takes the first enabled trigger box that serves the effector, so solid boxes on the same object
// are passed over.
BoxCollider* FanAirflow::WindBox() const {
    const Node* node = GetNode();
    if (!node) return nullptr;
    std::vector<BoxCollider*> boxes;
    node->GetAll(boxes);
    for (BoxCollider* b : boxes)
        if (b->Enabled() && b->IsTrigger() && b->EffectorShape()) return b;
    return nullptr;
}

Vec2 FanAirflow::Flow() const {
    const Node* node = GetNode();
    const AreaEffector* effector = node ? node->Get<AreaEffector>() : nullptr;
    return effector ? effector->ForceDirection() : Vec2{};
}

void FanAirflow::Streaks(double time, std::vector<Streak>& out) const {
    out.clear();
    const Node* node = GetNode();
    const AreaEffector* effector = node ? node->Get<AreaEffector>() : nullptr;
    BoxCollider* box = WindBox();
    if (!effector || !effector->IsLive() || !box) return;
    const Affine2 toWorld = LocalToWorld();
    const Vec2 flow = effector->ForceDirection();
    // The box's two axes in world units; the flow runs along the one nearer its direction.
    const Vec2 half = box->Size() * 0.5f, o = box->Offset();
    const Vec2 ax = toWorld.ApplyVector({half.x, 0}), ay = toWorld.ApplyVector({0, half.y});
    const float lx = std::hypot(ax.x, ax.y), ly = std::hypot(ay.x, ay.y);
    // Written as a negated comparison so that NaN is refused along with a flat box, before the
    // divisions by these lengths.
    if (!(lx > 1e-4f) || !(ly > 1e-4f)) return;
    const bool alongX = std::fabs(flow.x * ax.x + flow.y * ax.y) / lx >= std::fabs(flow.x * ay.x + flow.y * ay.y) / ly;
    Vec2 along = alongX ? ax : ay, across = alongX ? ay : ax;
    // Points the axis downstream, so a streak's progress from 0 to 1 runs with the wind.
    if (flow.x * along.x + flow.y * along.y < 0) along = along * -1.0f;
    const float length = 2 * (alongX ? lx : ly);
    const float area = 4 * lx * ly;
    // A box 4 by 2 units has area 8, and 8 / 0.9 cut to a whole number gives 8 streaks.
    const int count = std::clamp(static_cast<int>(area / kAreaPerStreak), kMinStreaks, kMaxStreaks);
    const Vec2 centre = toWorld.Apply(o);
    // Streaks travel at a speed that grows gently with the force, between 2.5 and 6 units a second.
    const float speed = std::clamp(1.5f + 0.5f * effector->ForceMagnitude(), 2.5f, 6.0f);
    for (int i = 0; i < count; ++i) {
        // Each streak gets its own strip across the area and sits within the middle 60% of it, so
        // neighbours do not share a lane. With 8 streaks and a scatter of 0.5, streak 0 lies at
        // 0.5 / 8 * 2 - 1 = -0.875.
        float lane = (static_cast<float>(i) + 0.2f + 0.6f * Scatter(i, 1)) / static_cast<float>(count) * 2 - 1;
        // Pace is in area lengths per second: speed 4 over a length of 8 at a scatter of 0.5 gives
        // 0.5, a crossing in two seconds.
        float pace = speed * (0.8f + 0.4f * Scatter(i, 2)) / length;
        // The scatter staggers the starts, and fmod sends a streak that has left back to the
        // entry. Double precision keeps the motion smooth when the time grows large.
        double s = std::fmod(Scatter(i, 3) + time * pace, 1.0);
        float f = static_cast<float>(s);
        Streak st;
        st.centre = centre + along * (2 * f - 1) + across * (0.85f * lane);
        st.alpha = std::sin(kPi * f);
        out.push_back(st);
    }
}

bool FanAirflow::WorldBounds(Rect& out) const {
    BoxCollider* box = WindBox();
    if (!box) return false;
    Rect b = box->Bounds();
    if (b.width <= 0 && b.height <= 0) return false;
    // A streak centred on the area's edge reaches half its length beyond it, so the bounds must be
    // wider than the box.
    const float grow = kStreakLength;
    out = {b.x - grow, b.y - grow, b.width + 2 * grow, b.height + 2 * grow};
    return true;
}

void FanAirflow::Draw(DrawContext& ctx) {
    static thread_local std::vector<Streak> streaks;
    Streaks(GetEngine().GetTime().GameTime(), streaks);
    if (streaks.empty()) return;
    if (!m_streak) m_streak = GetEngine().GetAssets().GetTexture(kStreakArt);
    const Vec2 flow = Flow();
    const Vec2 d = flow * (0.5f * kStreakLength), n = Vec2{-flow.y, flow.x} * (0.5f * kStreakWidth);
    // The streak centres are already in world units, so the object's own transform must not be
    // applied again.
    ctx.SetTransform(Affine2{});
    ctx.SetTexture(m_streak.get(), BlendMode::Alpha);
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Streak& s : streaks) {
        const Vec2 pos[4] = {s.centre - d - n, s.centre + d - n, s.centre + d + n, s.centre - d + n};
        ctx.Quad(pos, uv, Color{kTint.r, kTint.g, kTint.b, kTint.a * s.alpha});
    }
}

}  // namespace ww
