#include "engine/physics/WaterArea.h"

#include <algorithm>

#include "EffectorContacts.h"
#include "PolygonTools.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/LineRenderer.h"
#include "engine/Reflect.h"
#include "engine/physics/RigidBody.h"

namespace ww {

namespace {

// A polygon of 16 sides covers about 97 percent of its circle, so round bodies float very slightly
// deeper than their true area would give.
constexpr int kCircleSides = 16;
constexpr int kMaxColumns = 256;
constexpr float kMaxWave = 0.6f;

// The fixture's outline in world units, counter-clockwise; empty for lines, which displace nothing.
std::vector<Vec2> WorldOutline(const b2Fixture* f) {
    std::vector<Vec2> out;
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* s = f->GetShape();
    // Box2D stores polygon corners counter-clockwise and a body's transform never mirrors them, so
    // the order ClippedArea needs is kept.
    if (s->GetType() == b2Shape::e_polygon) {
        auto* p = static_cast<const b2PolygonShape*>(s);
        for (int i = 0; i < p->m_count; ++i)
            out.push_back(FromB2(b2Mul(xf, p->m_vertices[i])));
    } else if (s->GetType() == b2Shape::e_circle) {
        auto* c = static_cast<const b2CircleShape*>(s);
        Vec2 centre = FromB2(b2Mul(xf, c->m_p));
        for (int i = 0; i < kCircleSides; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / kCircleSides;
            out.push_back(centre + Vec2{std::cos(a), std::sin(a)} * c->m_radius);
        }
    }
    return out;
}

}  // namespace

void WaterArea::Reflect(Reflector& r) {
    r.Field("density", density, 0.0f, 10000.0f);
    r.Field("linearDamping", linearDamping, 0.0f, 1000.0f);
    r.Field("angularDamping", angularDamping, 0.0f, 1000.0f);
    r.Field("waveResolution", waveResolution);
    r.Field("waveStiffness", waveStiffness);
    r.Field("waveDamping", waveDamping);
    r.Field("waveSpeed", waveSpeed);
    r.Field("splashScale", splashScale);
    r.Field("idleWave", idleWave);
}

void WaterArea::OnEnable() {
    GetEngine().GetPhysics().Internal().waters.push_back(this);
}

void WaterArea::OnDisable() {
    PhysicsWorld::Impl::Erase(GetEngine().GetPhysics().Internal().waters, this);
}

// Takes the first live trigger on this node itself; children are not searched. Callers must expect
// null.
Collider* WaterArea::Area() {
    Node* go = GetNode();
    for (size_t i = 0; i < go->ComponentCount(); ++i) {
        auto* c = dynamic_cast<Collider*>(go->ComponentAt(i));
        if (c && c->IsTrigger() && c->IsLive()) return c;
    }
    return nullptr;
}

Rect WaterArea::Bounds() {
    Collider* area = Area();
    if (!area) {
        Vec2 p = GetTransform().Position().XY();
        // Without an area the water is an empty box at the node, so SurfaceY still gives a usable
        // height.
        return {p.x, p.y, 0, 0};
    }
    return area->Bounds();
}

float WaterArea::Height() {
    return Bounds().height;
}

float WaterArea::SurfaceY() {
    return Bounds().YMax();
}

float WaterArea::SurfaceYAt(float x) {
    return WaveAt(Bounds(), x);
}

// Interpolates between the two nearest columns; x outside the box takes the height at its edge.
// With 5 columns over a width of 8, x at 3 from the left gives u = 1.5, halfway between columns 1
// and 2.
float WaterArea::WaveAt(const Rect& b, float x) const {
    if (m_height.size() < 2 || b.width <= 0) return b.YMax();
    float u = std::clamp((x - b.x) / b.width, 0.0f, 1.0f) * static_cast<float>(m_height.size() - 1);
    // At the right edge u is the last index, and stepping back by one keeps i + 1 inside the
    // array.
    size_t i = std::min(static_cast<size_t>(u), m_height.size() - 2);
    return b.YMax() + Lerp(m_height[i], m_height[i + 1], u - static_cast<float>(i));
}

void WaterArea::ResizeWaves(float width) {
    // Resizing flattens the ripples, so tiny rounding differences in width must not trigger it.
    if (std::fabs(width - m_waveWidth) < 1e-4f && !m_height.empty()) return;
    m_waveWidth = width;
    float perUnit = std::isfinite(waveResolution) ? std::max(waveResolution, 0.5f) : 8.0f;
    // Width 10 at 8 columns per unit gives 81. At least 2 are needed, because the spacing divides
    // by the count less one.
    int columns = std::clamp(static_cast<int>(width * perUnit) + 1, 2, kMaxColumns);
    m_height.assign(static_cast<size_t>(columns), 0.0f);
    m_speed.assign(static_cast<size_t>(columns), 0.0f);
}

void WaterArea::Splash(float x, float verticalSpeed) {
    Rect b = Bounds();
    ResizeWaves(b.width);
    if (b.width <= 0 || !std::isfinite(x) || !std::isfinite(verticalSpeed)) return;
    float u = (x - b.x) / b.width;
    if (u < 0 || u > 1) return;
    size_t n = m_height.size();
    // Adding 0.5 rounds to the nearest column. The neighbours get half the push, which makes a
    // rounder dent than a single spike.
    size_t i = static_cast<size_t>(u * static_cast<float>(n - 1) + 0.5f);
    float push = verticalSpeed * splashScale;
    m_speed[i] += push;
    if (i > 0) m_speed[i - 1] += 0.5f * push;
    if (i + 1 < n) m_speed[i + 1] += 0.5f * push;
}

void WaterArea::OnTriggerEnter(Collider* other) {
    RigidBody* rb = other->AttachedBody();
    // A falling body has a negative speed and so presses the surface down.
    if (rb && rb->GetBodyType() == BodyType::Dynamic) Splash(rb->Position().x, rb->Velocity().y);
}

void WaterArea::OnPhysicsStep() {
    // Columns on springs, coupled to their neighbours as in a stretched string: ripples that run
    // outwards, bounce off the sides and die away.
    Collider* area = Area();
    if (!area) return;
    float width = area->ShapeBounds().width;
    ResizeWaves(width);
    size_t n = m_height.size();
    float dt = GetEngine().GetTime().FixedDeltaTime();
    float dx = width > 0 ? width / static_cast<float>(n - 1) : 1.0f;
    // Faster waves than the columns can carry in one step would blow up.
    float c = std::clamp(std::isfinite(waveSpeed) ? waveSpeed : 0.0f, 0.0f, 0.7f * dx / dt);
    // The clamp keeps coupling * dt * dt at 0.49 or less. With dx 0.125 and dt 0.02, c may reach
    // 4.375, which gives a coupling of 1225.
    float coupling = c * c / (dx * dx);
    m_accel.resize(n);
    // Accelerations are worked out for the whole row before any height changes; otherwise a column
    // would see its left neighbour already moved and ripples would drift to one side.
    for (size_t i = 0; i < n; ++i) {
        // An end column stands in for its missing neighbour, so the side pulls on nothing and
        // waves bounce back upright.
        float left = m_height[i > 0 ? i - 1 : i], right = m_height[i + 1 < n ? i + 1 : i];
        m_accel[i] = -waveStiffness * m_height[i] - waveDamping * m_speed[i] +
                     coupling * (left - 2 * m_height[i] + right);
    }
    for (size_t i = 0; i < n; ++i) {
        m_speed[i] += m_accel[i] * dt;
        // Uses the speed just updated, which keeps the springs from gaining energy as they would
        // with the old one.
        m_height[i] += m_speed[i] * dt;
        // Comes before the clamp, which lets NaN through; left alone, it would spread to the
        // neighbours on the next step.
        if (!std::isfinite(m_height[i]) || !std::isfinite(m_speed[i])) m_height[i] = m_speed[i] = 0;
        m_height[i] = std::clamp(m_height[i], -kMaxWave, kMaxWave);
    }
}

void WaterArea::OnLateFrame() {
    auto* line = GetNode()->Get<LineRenderer>();
    Collider* area = Area();
    if (!line || !area) return;
    Rect b = area->ShapeBounds();
    if (b.width <= 0) return;
    // WaveAt interpolates, so the line may have fewer points than there are columns.
    int points = std::clamp(static_cast<int>(m_height.size()), 2, 96);
    float t = static_cast<float>(GetEngine().GetTime().GameTime());
    float z = GetTransform().Position().z;
    std::vector<Vec3> surface(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) {
        float x = b.x + b.width * static_cast<float>(i) / static_cast<float>(points - 1);
        // Two slow swells running across each other, so that still water does not look frozen.
        float swell =
            idleWave * (0.6f * std::sin(4.2f * x - 1.7f * t) + 0.4f * std::sin(2.3f * x + 1.1f * t));
        // The swell is only drawn; SurfaceYAt does not include it.
        surface[static_cast<size_t>(i)] = {x, WaveAt(b, x) + swell, z};
    }
    line->useWorldSpace = true;
    line->SetPositions(std::move(surface));
}

void WaterArea::Apply(PhysicsWorld::Impl& w, float dt) {
    Collider* area = Area();
    if (!area || area->Fixtures().empty()) return;
    Rect water = area->ShapeBounds();
    float g = w.world.GetGravity().Length();
    std::vector<b2Body*> done;
    ForEachDynamicTouch(*area, [&](b2Contact*, bool, b2Fixture* other) {
        b2Body* body = other->GetBody();
        if (std::find(done.begin(), done.end(), body) != done.end()) return;
        done.push_back(body);
        // The lift is the weight of the water the body pushes aside, acting where that water was.
        float under = 0;
        Vec2 centre;
        // Goes through all of the body's fixtures, not just the touching one, which is why
        // handling a body once is enough.
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            std::vector<Vec2> outline = WorldOutline(f);
            if (outline.size() < 3) continue;
            Vec2 c;
            float a = polygon::ClippedArea(outline, water, c);
            under += a;
            // Weighting by area finds the common centre: an area of 1 at x = 0 and one of 3 at x =
            // 4 give 12 / 4 = 3.
            centre += c * a;
        }
        // A touching body may still have nothing inside the box, and the division below needs an
        // area above 0.
        if (under <= 0) return;
        centre = centre / under;
        // Includes the body's gravity scale because its weight does too, so changing the scale
        // leaves the floating depth as it was.
        float lift = density * under * g * body->GetGravityScale();
        body->ApplyForce(b2Vec2(0, lift), ToB2(centre), true);
        // Drag grows with the water pushed aside and tells less on heavy bodies: a body floating at rest
        // (lift equal to weight) is damped at exactly the drag rates.
        float mass = body->GetMass();
        // With density 1, 0.5 under water and mass 2 the share is 0.25, so a linearDamping of 3
        // acts as 0.75.
        float share = mass > 0 ? density * under / mass : 0.0f;
        if (std::isfinite(share)) Damp(body, linearDamping * share, angularDamping * share, dt);
    });
}

}  // namespace ww
